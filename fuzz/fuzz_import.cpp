// Exports of other programs (CSV and Bitwarden JSON): the reader must never fail other than
// with a refusal, and every record it hands on must make a data-file line that reads back, so
// an import never stores a record that the next load cannot read.
#include <cstdint>
#include <string_view>

#include "exchange/import.h"
#include "tests/core/fixed_clock.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace torvane;
    static FixedClock clock(40000);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    exchange::ImportOptions options;
    options.defaultFolder = "Import";
    for (const exchange::Format format : {exchange::Format::Auto, exchange::Format::Bitwarden}) {
        options.format = format;
        const exchange::ParsedExport parsed = exchange::ParseExport(text, options, exchange::PlatformSjisCodec());
        Require(parsed.error.kind == exchange::ImportError::None || parsed.candidates.empty());
        for (const exchange::Candidate& c : parsed.candidates) {
            const std::optional<TPassItem> back = ParseLine(FormatLine(c.item));
            Require(back.has_value());
            Require(FormatLine(*back) == FormatLine(c.item));
        }
    }
    return 0;
}
