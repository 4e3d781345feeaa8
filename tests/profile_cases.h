// Private-profile (INI) cases as plain data: a file's initial bytes, the reads or writes done on
// it, and what must come out. The "shared" tables hold only files whose lines are "key=value"
// ended by CR LF, with no blank lines, where our POSIX layer and the Windows functions agree, so
// the Win32 build runs the same rows against the real functions. The "native" tables pin down
// what the POSIX layer does with everything else (LF, blanks, comments, duplicates). There the
// Windows functions may differ: they may rewrite the whole file in their own form on a write
// (CR LF everywhere, blanks around names dropped, blank lines gone) and may read a ";" line as a
// key, while our layer changes only the line it writes.
#pragma once

#include <cstddef>

namespace velda::test {

struct ProfileWrite {
    const char* section;
    const char* key;
    const char* value;
};

inline constexpr std::size_t kMaxWritesPerCase = 4;

struct ProfileWriteCase {
    const char* name;
    const char* initial;  // bytes of the file before the writes; nullptr: no file at all
    ProfileWrite writes[kMaxWritesPerCase];
    std::size_t write_count;
    const char* expected;  // bytes of the file after the writes
};

struct ProfileReadCase {
    const char* name;
    const char* initial;  // nullptr: no file at all
    const char* section;
    const char* key;
    const char* fallback;
    std::size_t buffer_size;
    const char* expected;
};

// ---- writes, shared with the Windows functions ----
inline constexpr ProfileWriteCase kSharedWriteCases[] = {
    {"create missing file", nullptr,
     {{"ANALYSES", "Langue", "33"}}, 1,
     "[ANALYSES]\r\nLangue=33\r\n"},
    {"replace in place, other lines untouched",
     "[A]\r\nx=1\r\ny=2\r\nz=3\r\n[B]\r\ny=4\r\n",
     {{"A", "y", "9"}}, 1,
     "[A]\r\nx=1\r\ny=9\r\nz=3\r\n[B]\r\ny=4\r\n"},
    {"replace in a later section only",
     "[A]\r\ny=1\r\n[B]\r\ny=2\r\n",
     {{"B", "y", "7"}}, 1,
     "[A]\r\ny=1\r\n[B]\r\ny=7\r\n"},
    {"add key at end of its section",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
     {{"A", "z", "5"}}, 1,
     "[A]\r\nx=1\r\nz=5\r\n[B]\r\ny=2\r\n"},
    {"add key to the last section",
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
     {{"B", "z", "5"}}, 1,
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=5\r\n"},
    {"add section at end of file",
     "[A]\r\nx=1\r\n",
     {{"C", "k", "v"}}, 1,
     "[A]\r\nx=1\r\n[C]\r\nk=v\r\n"},
    {"empty value",
     "[A]\r\nx=1\r\n",
     {{"A", "x", ""}}, 1,
     "[A]\r\nx=\r\n"},
    {"a report built write by write", nullptr,
     {{"Bonnes", "1", "12"}, {"Bonnes", "2", "7"}, {"Mauvaises", "1", "3"}, {"Bonnes", "1", "4"}},
     4,
     "[Bonnes]\r\n1=4\r\n2=7\r\n[Mauvaises]\r\n1=3\r\n"},
};

// ---- writes, POSIX layer only ----
inline constexpr ProfileWriteCase kNativeWriteCases[] = {
    {"file ending in a lone carriage return", "[A]\r\nx=1\r",
     {{"B", "k", "v"}, {"A", "y", "2"}}, 2,
     "[A]\r\nx=1\r\ny=2\r\n[B]\r\nk=v\r\n"},
    {"existing empty file", "",
     {{"S", "k", "v"}}, 1,
     "[S]\r\nk=v\r\n"},
    {"LF lines keep their line ends",
     "[A]\nx=1\ny=2\n",
     {{"A", "x", "5"}}, 1,
     "[A]\nx=5\ny=2\n"},
    {"key added to an LF file ends with CR LF",
     "[A]\nx=1\n",
     {{"A", "z", "3"}}, 1,
     "[A]\nx=1\nz=3\r\n"},
    {"names matched without regard to case, the file's spelling kept",
     "[Analyses]\r\nLANGUE=1\r\n",
     {{"ANALYSES", "langue", "33"}}, 1,
     "[Analyses]\r\nLANGUE=33\r\n"},
    {"blanks around names and value dropped on the rewritten line only",
     "[ A ]\r\n x = 1 \r\n y = 2 \r\n",
     {{"A", "x", "9"}}, 1,
     "[ A ]\r\nx=9\r\n y = 2 \r\n"},
    {"new key goes before the blank lines that end a section",
     "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
     {{"A", "z", "3"}}, 1,
     "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
    {"comments are not keys and stay",
     "; kept\r\n[A]\r\n;x=0\r\nx=1\r\n",
     {{"A", "x", "2"}}, 1,
     "; kept\r\n[A]\r\n;x=0\r\nx=2\r\n"},
    {"first of two equal keys replaced",
     "[A]\r\nx=1\r\nx=2\r\n",
     {{"A", "x", "9"}}, 1,
     "[A]\r\nx=9\r\nx=2\r\n"},
    {"first of two equal sections receives the key",
     "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2\r\n",
     {{"A", "y", "5"}}, 1,
     "[A]\r\nx=1\r\ny=5\r\n[B]\r\n[A]\r\ny=2\r\n"},
    {"last line without line end, key added",
     "[A]\r\nx=1",
     {{"A", "y", "2"}}, 1,
     "[A]\r\nx=1\r\ny=2\r\n"},
    {"last line without line end, section added",
     "[A]\r\nx=1",
     {{"B", "y", "2"}}, 1,
     "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"header alone at end of file without line end",
     "[A]",
     {{"A", "y", "2"}}, 1,
     "[A]\r\ny=2\r\n"},
};

// ---- reads, shared with the Windows functions ----
inline constexpr const char* kThm =
    "[CHINOIS]\r\nHEURE_DU_RAT=2\r\nNIVEAU=913\r\nSYSTEME=HANOI\r\n[ANALYSES]\r\nLangue=33\r\n";

inline constexpr ProfileReadCase kSharedReadCases[] = {
    {"exact names", kThm, "CHINOIS", "NIVEAU", "1", 80, "913"},
    {"section and key in another case", kThm, "chinois", "systeme", "PEKIN", 80, "HANOI"},
    {"key of another section", kThm, "CHINOIS", "Langue", "1", 80, "1"},
    {"missing key", kThm, "CHINOIS", "METHODE", "1", 80, "1"},
    {"missing section", kThm, "NULLE", "NIVEAU", "1", 80, "1"},
    {"missing file", nullptr, "CHINOIS", "NIVEAU", "PEKIN", 80, "PEKIN"},
    {"value cut to the buffer", kThm, "CHINOIS", "SYSTEME", "", 4, "HAN"},
    {"empty value is not missing", "[A]\r\nx=\r\n", "A", "x", "1", 80, ""},
    {"double quotes removed", "[A]\r\ny=\" padded \"\r\n", "A", "y", "", 80, " padded "},
    {"single quotes removed", "[A]\r\ny='q'\r\n", "A", "y", "", 80, "q"},
    {"equals sign inside the value", "[A]\r\ny=a=b\r\n", "A", "y", "", 80, "a=b"},
};

// ---- reads, POSIX layer only ----
inline constexpr ProfileReadCase kNativeReadCases[] = {
    {"LF line ends", "[A]\nx=1\ny=2\n", "A", "y", "", 80, "2"},
    {"last line without line end", "[A]\r\nx=1\r\ny=2", "A", "y", "", 80, "2"},
    {"blanks around names and value", "[ A ]\r\n  y  =  two words  \r\n", "A", "y", "", 80,
     "two words"},
    {"tab blanks", "[A]\r\n\ty\t=\t3\t\r\n", "A", "y", "", 80, "3"},
    {"unmatched quote kept", "[A]\r\ny=\"q\r\n", "A", "y", "", 80, "\"q"},
    {"first of two equal keys", "[A]\r\ny=1\r\ny=2\r\n", "A", "y", "", 80, "1"},
    {"first of two equal sections", "[A]\r\nx=0\r\n[B]\r\n[a]\r\ny=2\r\n", "A", "y", "d", 80,
     "d"},
    {"first section holding the key", "[A]\r\ny=1\r\n[a]\r\ny=2\r\n", "a", "Y", "", 80, "1"},
    {"comment line is no key", "[A]\r\n;y=1\r\n", "A", ";y", "d", 80, "d"},
    {"commented key gives the default", "[A]\r\n; y=1\r\n", "A", "y", "d", 80, "d"},
    {"blank lines inside a section", "[A]\r\n\r\n\r\ny=1\r\n", "A", "y", "", 80, "1"},
    {"key before any section is in no section", "y=1\r\n[A]\r\n", "A", "y", "d", 80, "d"},
};

}  // namespace velda::test
