/*
 * Text helpers for the control channel and the request log: bounded number parsing, splitting a
 * line into words, and hex dumps of bytes.
 */
#include "text.h"

#include <charconv>

namespace metersim {

std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint32_t max)
{
    int base = 10;
    // The prefix counts only when digits follow it. So "0x" alone is read as decimal and fails at
    // the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    // Parsed into 64 bits, so a 32-bit value above max is caught by the comparison. A sign, or any
    // character after the digits, makes the parse fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // Also splits on CR and LF, so a line ending in CRLF yields no trailing empty word.
        const std::size_t begin = line.find_first_not_of(" \t\r\n", pos);
        if (begin == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t\r\n", begin);
        if (end == std::string_view::npos)
            end = line.size();
        words.emplace_back(line.substr(begin, end - begin));
        pos = end;
    }
    return words;
}

std::string hexBytes(const std::uint8_t *data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 3);
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0)
            text += ' ';
        // High nibble first: 0x0A becomes "0A".
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text;
}

} // namespace metersim
