/*
 * Rewrites one group of an INI-style settings text as bytes and keeps every other line, comment
 * and line ending as it was. split cuts the text into Lines through readLine, which finds each
 * line's end and its first '=' outside quotes, and tells group headers from keys; wellFormed
 * rejects text that has an unclosed group header. withGroup escapes the keys and values with
 * escapedKey and escapedValue and replaces the matching key lines in the group's sections. It adds
 * the keys it does not find after the group's last header or key line, or adds a new group at the
 * end.
 */
#include "initext.h"

#include <QHash>

#include <algorithm>

namespace IniText {

namespace {

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The text of one line from start: where it ends, where '=' is, whether it is a comment.
Line readLine(const QByteArray &b, qsizetype start)
{
    const qsizetype n = b.size();
    Line line;
    line.start = start;
    // p skips the byte-order mark and leading blanks, while line.start stays at start so that
    // copied text keeps them.
    qsizetype p = start;
    if (p == 0 && b.startsWith("\xEF\xBB\xBF")) // a byte-order mark before the first group
        p = 3;
    while (p < n && (b.at(p) == ' ' || b.at(p) == '\t'))
        ++p;
    bool inQuotes = false;
    bool comment = p < n && b.at(p) == ';';
    qsizetype equals = -1;
    qsizetype j = p;
    // Inside quotes a line end belongs to the line, so a quoted value can span lines; in a comment
    // a line end always ends the line.
    while (j < n) {
        const char c = b.at(j);
        if (isLineEnd(c)) {
            if (!inQuotes || comment)
                break;
            ++j;
            continue;
        }
        if (comment) {
            ++j;
            continue;
        }
        if (c == '\\') {
            // The next character is taken as it is; a line end after it continues the line.
            j += 2;
            // j can pass n by one here, hence the min below; a CR LF or LF CR pair after the
            // backslash is skipped as one line end.
            if (j < n && isLineEnd(b.at(j - 1)) && isLineEnd(b.at(j)) && b.at(j) != b.at(j - 1))
                ++j;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '=' && !inQuotes && equals < 0)
            equals = j;
        else if (c == ';' && !inQuotes)
            comment = true; // the rest of the line is a comment
        ++j;
    }
    line.textEnd = std::min(j, n);
    j = line.textEnd;
    // Takes CR, LF or CR LF as one line end; an LF at textEnd followed by a CR gives two lines,
    // the second one empty.
    if (j < n && b.at(j) == '\r')
        ++j;
    if (j < n && b.at(j) == '\n' && (j == line.textEnd || b.at(j - 1) == '\r'))
        ++j;
    line.next = j;

    if (p < line.textEnd && b.at(p) == '[') {
        line.kind = Line::Kind::Group;
        const qsizetype close = b.indexOf(']', p);
        // A '[' line without ']' before its end is broken and its name runs to the line end, so
        // "[abc" gives abc.
        line.broken = close < 0 || close >= line.textEnd;
        line.name = b.mid(p + 1, (line.broken ? line.textEnd : close) - p - 1);
    } else if (equals >= 0 && b.at(p) != ';') {
        line.kind = Line::Kind::Key;
        // The name keeps the file's escaping, so callers compare it with escapedKey output.
        line.name = b.mid(p, equals - p).trimmed();
    }
    return line;
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QByteArray escapedString(const QString &text)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false; // "\x1" followed by a hex digit would read as one number
    QString pending;                // characters beyond ASCII, written as UTF-8
    const auto flush = [&] {
        result += pending.toUtf8();
        pending.clear();
    };
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        if (ch >= 0x80) {
            pending += qc;
            escapeNextIfDigit = false;
            continue;
        }
        flush();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A 0x01 followed by 'a' gives \x1\x61; the flag stays set, so every hex digit in the run
        // after it is escaped.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch == 0x7F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }
    flush();
    // Quotes keep ';', ',', '=' and edge spaces from being read as syntax or trimmed; a=b is
    // written as "a=b".
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' '))
        result = '"' + result + '"';
    return result;
}

} // namespace

QList<Line> split(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        lines.append(readLine(bytes, from));
        // readLine always moves at least one byte past from, so the loop ends.
        from = lines.back().next;
    }
    return lines;
}

bool wellFormed(const QList<Line> &lines)
{
    return std::none_of(lines.begin(), lines.end(), [](const Line &l) { return l.broken; });
}

QByteArray escapedKey(const QString &key)
{
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        // "a/b c" becomes a\b%20c, 0xE9 becomes %E9, and a character above 0xFF becomes %U
        // followed by four hex digits.
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%' + QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        } else {
            result += "%U" + QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
        }
    }
    return result;
}

QByteArray escapedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString().toLatin1();
    default:
        break;
    }
    QString text = value.toString();
    // QSettings reads a leading '@' as a type marker; it writes a literal one doubled.
    if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return escapedString(text);
}

QByteArray withGroup(const QByteArray &bytes, const QString &group,
                     const QList<QPair<QString, QVariant>> &values)
{
    // Keeps the file's own line ending: CR LF if it appears anywhere, a lone CR only when there is
    // no LF, else LF, which is also used for empty input.
    const QByteArray eol = bytes.contains("\r\n")                          ? "\r\n"
                           : bytes.contains('\r') && !bytes.contains('\n') ? "\r"
                                                                           : "\n";
    const QByteArray header = escapedKey(group);
    QList<QByteArray> order;
    QHash<QByteArray, QByteArray> fresh; // escaped key -> the whole line
    // A key given twice keeps its first position and its last value.
    for (const auto &[key, value] : values) {
        const QByteArray name = escapedKey(key);
        if (!fresh.contains(name))
            order.append(name);
        fresh.insert(name, name + '=' + escapedValue(value));
    }

    const QList<Line> lines = split(bytes);
    qsizetype lastInGroup = -1;
    QHash<qsizetype, QByteArray> replaced;
    QList<QByteArray> placed;
    bool inGroup = false;
    // Keys are replaced in each section headed by the group. lastInGroup ends at the last header
    // or key of the last such section, so added keys go before trailing comments and blank lines.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        if (line.kind == Line::Kind::Group) {
            inGroup = line.name == header;
            if (inGroup)
                lastInGroup = i;
        } else if (inGroup && line.kind == Line::Kind::Key) {
            lastInGroup = i;
            if (const auto it = fresh.constFind(line.name); it != fresh.constEnd()) {
                // The new line replaces the old line's whole text, leading blanks and trailing
                // comment included; the old line end is kept.
                replaced.insert(i, *it);
                placed.append(line.name);
            }
        }
    }
    QByteArray added;
    for (const QByteArray &name : std::as_const(order)) {
        if (!placed.contains(name))
            added += fresh.value(name) + eol;
    }

    QByteArray result;
    result.reserve(bytes.size() + added.size() + header.size() + 8);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        const auto it = replaced.constFind(i);
        result += it != replaced.constEnd()
                      ? *it
                      : QByteArrayView(bytes).sliced(line.start, line.textEnd - line.start);
        result += QByteArrayView(bytes).sliced(line.textEnd, line.next - line.textEnd);
        if (i == lastInGroup && !added.isEmpty()) {
            // If the last line has no line end, one is added before the new keys.
            if (line.next == line.textEnd)
                result += eol;
            result += added;
        }
    }
    // With no section for the group, a blank line separates the new section from existing text,
    // and the header is written even when values is empty.
    if (lastInGroup < 0) {
        if (!result.isEmpty()) {
            if (!isLineEnd(result.back()))
                result += eol;
            result += eol;
        }
        result += '[' + header + ']' + eol + added;
    }
    return result;
}

} // namespace IniText
