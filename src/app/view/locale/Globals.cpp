#include "app/view/locale/Globals.h"

#include "app/view/locale/CsvReader.h"
#include "platform/debug/DebugConsole.h"
#include "platform/text/TextUtils.h"

#include <cstddef>
#include <utility>

namespace kwibo {

namespace {

std::string textOf(std::string text)
{
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    return platform::TextUtils::replaceAll(text, "\\n", "\n");
}

} // namespace

Globals::Globals() : _older(_newest)
{
    _newest = this;
}

Globals::~Globals()
{
    // Tables usually go newest first, but any order keeps the chain whole.
    if (_newest == this) {
        _newest = _older;
        return;
    }
    for (Globals* newer = _newest; newer != nullptr; newer = newer->_older) {
        if (newer->_older == this) {
            newer->_older = _older;
            return;
        }
    }
}

const Globals::Table& Globals::LocData()
{
    static const Table none;
    return _newest != nullptr ? _newest->_table : none;
}

void Globals::InitLocalizationData(std::string_view csvData)
{
    if (_newest == nullptr) {
        platform::DebugConsole::line("Locale data: no table to load into; the text is dropped");
        return;
    }
    _newest->load(csvData);
}

void Globals::load(std::string_view csvData)
{
    const auto records = CsvReader::read(csvData);
    Table table;
    std::size_t withoutText = 0;
    // The first record is the header ("SECTION LOGIN;"), not a text.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const auto& record = records[i];
        if (record.size() < 2) {
            // A key without ";" has no text: leave it out, so it shows as
            // "[KEY]" like any other missing text.
            ++withoutText;
            continue;
        }
        table.insert_or_assign(record[0], textOf(record[1]));
    }
    if (withoutText > 0) {
        platform::DebugConsole::line("Locale data: " + std::to_string(withoutText) +
                                     " record(s) without a text left out");
    }
    _table = std::move(table);
}

} // namespace kwibo
