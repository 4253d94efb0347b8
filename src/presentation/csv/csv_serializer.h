#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

// The reader of every CSV file of the game. Its dialect:
// - outside quotes a CR or LF ends the record (an empty last cell is dropped, and a record
//   without cells is skipped, so CR LF and blank lines give nothing extra); the separator ends
//   a cell, also an empty one; a double quote opens a quoted cell; all else is kept as it is;
// - inside quotes \" and "" give one double quote, \n gives a line feed, a lone double quote
//   closes the cell (kept even when empty, and a separator right after it is skipped); all
//   else, line breaks included, is kept.
class CSVSerializer {
public:
    using Record = std::vector<std::string>;
    static std::vector<Record> ParseCSV(std::string_view text, char separator = ',');
};

}  // namespace Vantor
