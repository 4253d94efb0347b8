/*
 * Splits CSV text into records in one pass, one character at a time with a look at the next. A
 * flag tells quoted from plain text, and finished cells move into the current record until a line
 * break or the end of the text closes it.
 */
#include "presentation/csv/csv_serializer.h"

namespace Vantor {

std::vector<CSVSerializer::Record> CSVSerializer::ParseCSV(std::string_view text, char separator) {
    std::vector<Record> records;
    Record record;
    std::string cell;
    bool inQuotes = false;

    auto endRecord = [&] {
        if (!cell.empty()) record.push_back(std::move(cell));
        cell.clear();
        if (!record.empty()) records.push_back(std::move(record));
        record.clear();
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (!inQuotes) {
            if (c == '\r' || c == '\n') {
                endRecord();
            } else if (c == separator) {
                record.push_back(std::move(cell));
                cell.clear();
            } else if (c == '"') {
                inQuotes = true;
            } else {
                cell += c;
            }
            continue;
        }
        if ((c == '\\' && next == '"') || (c == '"' && next == '"')) {
            cell += '"';
            ++i;
        } else if (c == '\\' && next == 'n') {
            cell += '\n';
            ++i;
        } else if (c == '"') {
            inQuotes = false;
            // The closing quote already stores the cell, so the separator after it must be skipped
            // or it would add an empty one: "x,y",b gives x,y and b.
            record.push_back(std::move(cell));
            cell.clear();
            if (next == separator && i + 1 < text.size()) ++i;
        } else {
            cell += c;
        }
    }
    endRecord();
    return records;
}

}  // namespace Vantor
