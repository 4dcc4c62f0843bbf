// A locale file's text, split into records and fields and built into the
// locale table.
#include "FuzzCheck.h"

#include "app/view/locale/CsvReader.h"
#include "app/view/locale/Globals.h"
#include "platform/debug/DebugConsole.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace kwibo;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::DebugConsole::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = CsvReader::read(text);
    for (const auto& record : records) {
        fuzz::require(!record.empty(), "a record without fields");
    }
    Globals locale;
    locale.load(text);
    // Every record after the header with a text gives at most one entry.
    fuzz::require(locale.table().size() < records.size() || locale.table().empty(), "more texts than records");
    return 0;
}
