#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace metersim {

using Bytes = std::vector<std::uint8_t>;

// Decimal or 0x-hexadecimal, at most max; nothing on any other text.
std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint32_t max);

// Words separated by blanks or tabs.
std::vector<std::string> splitWords(std::string_view line);

// "01 03 00 10": upper-case hexadecimal pairs joined by single blanks.
std::string hexBytes(const std::uint8_t *data, std::size_t size);

} // namespace metersim
