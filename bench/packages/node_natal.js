// Per chart through the npm package in Node: natal() and its document. Prints the nanoseconds.
'use strict';
const velda = require(process.argv[2]);
const count = Number(process.argv[3]);
velda.ready.then(() => {
  const zones = ['Europe/Paris', 'Asia/Shanghai', 'America/New_York'];
  const births = Array.from({ length: count }, (_, i) => ({ date: `19${50 + (i % 50)}-0${1 + (i % 9)}-1${i % 10}`,
    time: `${String(i % 24).padStart(2, '0')}:${String(i % 60).padStart(2, '0')}`, sex: 'mf'[i % 2], tz: zones[i % 3] }));
  velda.natal(births[0]);  // the module's first call, outside the measure
  const start = process.hrtime.bigint();
  for (const b of births) velda.natal(b).document;
  console.log(String(process.hrtime.bigint() - start));
});
