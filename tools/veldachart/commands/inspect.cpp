// veldachart inspect: every field of a chart file.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "commands.h"

namespace veldachart {

namespace {

struct InspectOptions {
    std::string file;
    std::string json;
    bool record = false;
};

int run(const InspectOptions& o) {
    if (!o.json.empty() && o.json != "document" && o.json != "record")
        throw refuse("--json", o.json, "nothing (the chart document) or record (the chart file's fields)");
    const Record r = read_chart(o.file);
    const std::string j = render_json(r, nullptr, true);
    if (o.json == "document") {
        // The document is drawn from a chart; the fields of any 4,760 bytes are shown below.
        if (const auto why = layout_fault(r)) throw Failure{kExitNoChart, o.file + ": not a chart record: " + *why};
        std::cout << document_json(make_document(r));
    } else if (o.json == "record" || o.record) {
        std::cout << j;
    } else {
        const auto flat = nlohmann::ordered_json::parse(j)["record"].flatten();
        for (const auto& [k, v] : flat.items()) std::cout << k << " = " << v.dump() << "\n";
    }
    return kExitOk;
}

}  // namespace

Command add_inspect(CLI::App& program) {
    auto o = std::make_shared<InspectOptions>();
    auto* c = program.add_subcommand("inspect", "decode a chart file field by field");
    c->add_option("FILE", o->file, "a .LYS chart file")->required();
    c->add_flag("--json{document}", o->json, "the chart document as JSON; --json=record: every field as JSON")
        ->option_text("[=record]");
    c->add_flag("--record", o->record, "every field of the file as JSON (as --json=record)");
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
