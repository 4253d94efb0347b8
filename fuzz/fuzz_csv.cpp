// Every CSV file (puzzle data, translations, downloads) goes through the CSV reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "presentation/csv/csv_serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Vantor::CSVSerializer::ParseCSV(text, ',');
    (void)Vantor::CSVSerializer::ParseCSV(text, ';');
    return 0;
}
