/*
 * Keeps the event logs as fixed records written once at load, and serves three data logs whose
 * records are worked out from the record number each time they are read, not stored. Per
 * RegisterMap, a LogsState holds each log's first record, count and erase state plus the window
 * pointer; the loaders create it, and without it logsHook does nothing. Before each request the
 * hook first applies the simulator control registers (0xEF00 up). Writes then set the window
 * pointer, erase a log or erase logs whose sectors, settings or register list change. Reads of the
 * status or window block fill those registers just before the map's own read answers.
 */
#include "orvex7100_logs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <map>
#include <span>

namespace metersim {

namespace {

using namespace std::chrono;

// Logs are numbered 1 to 3 throughout; arrays are indexed by log - 1.
constexpr int Logs = 3;

// --- event logs ---------------------------------------------------------------------------

struct Stamp
{
    std::uint8_t year, month, day, hour, minute, second;
};

// Two byte fields per word, the first in the high byte: {16,3,15,14,45,7} gives 0x1003, 0x0F0E,
// 0x2D07.
std::array<std::uint16_t, 3> stampWords(const Stamp &s)
{
    return {std::uint16_t(s.year << 8 | s.month), std::uint16_t(s.day << 8 | s.hour),
            std::uint16_t(s.minute << 8 | s.second)};
}

// Totals and the three records the meter keeps of each kind; a record never written is zero.
void loadEventLogs(RegisterMap &map)
{
    struct CodedRecord
    {
        Stamp stamp;
        std::uint16_t code;
    };
    // put advances at by reference, so consecutive calls lay a log out with no gaps.
    const auto put = [&map](std::uint16_t &at, std::span<const std::uint16_t> words) {
        for (std::uint16_t word : words)
            map.setRegister(at++, word);
    };
    // A 32-bit total, high word first.
    const auto total = [&put](std::uint16_t &at, std::uint32_t value) {
        const std::uint16_t words[] = {std::uint16_t(value >> 16), std::uint16_t(value)};
        put(at, words);
    };
    // Layout is the total and then four words per record, so the program log at 0x1A00 fills
    // 0x1A00 to 0x1A0D.
    const auto coded = [&](std::uint16_t at, std::uint32_t count,
                           std::span<const CodedRecord> records) {
        total(at, count);
        for (const CodedRecord &record : records) {
            put(at, stampWords(record.stamp));
            const std::uint16_t code[] = {record.code};
            put(at, code);
        }
    };
    const auto stamps = [&](std::uint16_t at, std::uint32_t count, std::span<const Stamp> list) {
        total(at, count);
        for (const Stamp &stamp : list)
            put(at, stampWords(stamp));
    };

    const CodedRecord program[] = {
        {{16, 3, 15, 14, 45, 7}, 9}, {{16, 3, 2, 9, 0, 0}, 103}, {{16, 2, 28, 17, 30, 12}, 1}};
    // The totals count events over the meter's life, so 23 exceeds the three records kept.
    coded(0x1A00, 23, program);
    const Stamp demand[] = {{16, 3, 1, 0, 0, 0}, {16, 2, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    stamps(0x1B00, 2, demand);
    // Six stamps after the total; slots with no event stay zero.
    const Stamp cover[] = {{16, 3, 10, 8, 15, 0}, {16, 3, 10, 8, 20, 31}, {16, 1, 5, 10, 0, 0},
                           {16, 1, 5, 10, 2, 0},  {0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0}};
    stamps(0x1C00, 2, cover);
    const CodedRecord clears[] = {
        {{16, 2, 29, 23, 59, 59}, 1}, {{0, 0, 0, 0, 0, 0}, 0}, {{0, 0, 0, 0, 0, 0}, 0}};
    coded(0x1D00, 1, clears);
    const Stamp meter[] = {{16, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    stamps(0x1E00, 1, meter);
}

// --- data logs ----------------------------------------------------------------------------

constexpr std::uint16_t SectorBlock = 0x2000;
// Writing a log number 1 to 3 here starts erasing that log.
constexpr std::uint16_t ClearRegister = 0x2003;
constexpr std::uint16_t StatusBlock = 0x2500;
constexpr std::uint16_t StatusWords = 48;
constexpr std::uint16_t WindowBlock = 0x2600;
constexpr std::uint16_t WindowRequestWords = 4;
// A 4-word header, then 120 words of records.
constexpr std::uint16_t WindowWords = 124;
constexpr std::uint16_t WindowHeader = 4;
constexpr std::uint16_t SettingsWords = 10;
constexpr std::uint16_t ListOffset = 0x0A;
// Word 0 holds the number of words used, leaving 117 slots.
constexpr std::uint16_t ListWords = 118;
constexpr std::uint16_t ListSlots = 117;
constexpr std::uint16_t StampWords = 3;
// Kept below 253, so a record count in the header's low byte never collides with the codes below.
constexpr int MaxRecordsPerWindow = 252;
constexpr std::uint8_t ErasingState = 0xFE;

// Codes sent in the header's low byte in place of a record count.
constexpr std::uint8_t NoMoreRecords = 0;
constexpr std::uint8_t InvalidStart = 253;
constexpr std::uint8_t BeingErased = 254;
constexpr std::uint8_t Unreadable = 255;

// Simulator control registers: counts and first records two words per log, the record number reads
// fail at (two words), a one-shot anomaly, and the erase time in tenths of a second.
constexpr std::uint16_t SimCount = 0xEF00;
constexpr std::uint16_t SimFirst = 0xEF08;
constexpr std::uint16_t SimUnreadable = 0xEF10;
constexpr std::uint16_t SimAnomaly = 0xEF12;
constexpr std::uint16_t SimEraseTime = 0xEF13;
enum Anomaly : std::uint16_t { None = 0, OutOfStep = 1, WrongLog = 2, TooMany = 3 };

constexpr int ReadHolding = 0x03;
constexpr int WriteMultiple = 0x10;

std::uint16_t settingsBlock(int log)
{
    // Settings blocks sit at 0x2100, 0x2200 and 0x2300.
    return std::uint16_t(0x2100 + 0x100 * (log - 1));
}

std::uint16_t listBlock(int log)
{
    // For log 1 the list starts at 0x210A, right after the 10 settings words.
    return std::uint16_t(settingsBlock(log) + ListOffset);
}

struct DataLog
{
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool erasing = false;
    steady_clock::time_point erasedAt;
};

struct Pointer
{
    int log = 0; // 0: no window request yet
    // Record number the next window starts from.
    std::uint32_t next = 0;
};

struct LogsState
{
    std::array<DataLog, Logs> logs;
    // Last values read from the control registers, so a log is refilled only when they change.
    std::array<std::uint32_t, Logs> simCount{};
    std::array<std::uint32_t, Logs> simFirst{};
    Pointer pointer;
};

std::map<const RegisterMap *, LogsState> states;

std::uint16_t frameWord(const std::uint8_t *frame, std::size_t index)
{
    return std::uint16_t(frame[index] << 8 | frame[index + 1]);
}

std::uint32_t regLong(const RegisterMap &map, std::uint16_t at)
{
    return std::uint32_t(map.reg(at)) << 16 | map.reg(std::uint16_t(at + 1));
}

void setLong(RegisterMap &map, std::uint16_t at, std::uint32_t value)
{
    map.setRegister(at, std::uint16_t(value >> 16));
    map.setRegister(std::uint16_t(at + 1), std::uint16_t(value));
}

// Register codes of a log, in list order (the first word of each pair).
std::vector<std::uint16_t> columnCodes(const RegisterMap &map, int log)
{
    const std::uint16_t block = listBlock(log);
    // Each column takes a pair (code, code + 1), so codes sit at odd offsets; log 1 has 6 words
    // used, giving offsets 1, 3 and 5. The cap keeps reads inside the list.
    const int used = std::min<int>(map.reg(block), ListSlots);
    std::vector<std::uint16_t> codes;
    for (int i = 1; i < used; i += 2)
        codes.push_back(map.reg(std::uint16_t(block + i)));
    return codes;
}

int recordWords(const RegisterMap &map, int log)
{
    // Log 1: 3 + 2 × 3 = 9 words.
    return StampWords + 2 * int(columnCodes(map, log).size());
}

int recordsPerWindow(const RegisterMap &map, int log)
{
    // Log 1 gets 120 / 9 = 13 records per window; log 3, with no columns, gets 120 / 3 = 40.
    return std::clamp((WindowWords - WindowHeader) / recordWords(map, log), 1, MaxRecordsPerWindow);
}

std::uint32_t maxRecords(const RegisterMap &map, int log)
{
    const std::uint32_t sectors = map.reg(std::uint16_t(SectorBlock + log - 1));
    // Log 1: 30 × 65536 / (4 × 3 + 14) = 1966080 / 26 = 75618.
    return sectors * 65536u / std::uint32_t(4 * columnCodes(map, log).size() + 14);
}

std::uint32_t lastRecord(const DataLog &log)
{
    // Log 2: 1001 + 200 − 1 = 1200; an empty log reports 0.
    return log.count == 0 ? 0 : log.first + log.count - 1;
}

// Record r was taken (r - 1) logging intervals after 2016-03-01 00:00:00.
std::array<std::uint16_t, 3> recordStamp(const RegisterMap &map, int log, std::uint32_t record)
{
    // Settings word 2 is the interval in minutes; 0 counts as 1.
    const int interval = std::max<int>(1, map.reg(std::uint16_t(settingsBlock(log) + 2)));
    const sys_seconds base = sys_days{year{2016} / March / 1};
    // Log 1, record 1000: 999 × 15 = 14985 minutes, so 2016-03-11 09:45:00.
    const sys_seconds at = base + minutes{std::int64_t(record - 1) * interval};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss clock{at - day};
    return stampWords({std::uint8_t(int(date.year()) - 2000), std::uint8_t(unsigned(date.month())),
                       std::uint8_t(unsigned(date.day())), std::uint8_t(clock.hours().count()),
                       std::uint8_t(clock.minutes().count()),
                       std::uint8_t(clock.seconds().count())});
}

// The two words a record holds for a register code: real-time values as floats, energies as
// hundredths, both made up from the record number.
std::array<std::uint16_t, 2> recordValue(std::uint16_t code, std::uint32_t record)
{
    const auto split = [](std::uint32_t bits) {
        return std::array<std::uint16_t, 2>{std::uint16_t(bits >> 16), std::uint16_t(bits)};
    };
    // Only even codes in range give values; odd codes and others fall through to zero.
    if (code >= 0x0800 && code <= 0x0846 && code % 2 == 0) {
        float value;
        // Example: code 0x0812, record 7 gives 19 × 1.5 + 7 / 4 = 30.25.
        if (code == 0x0800)
            value = 49.95f + float(record % 11) * 0.01f;
        else if (code == 0x083A)
            value = std::array<float, 3>{67.0f, 76.0f, 82.0f}[record % 3];
        else
            value = float((code & 0xFF) + 1) * 1.5f + float(record % 100) / 4.0f;
        // The float's bit pattern, high word first.
        return split(std::bit_cast<std::uint32_t>(value));
    }
    // Example: code 0x0900, record 1000 gives 25000 hundredths.
    if (code >= 0x0900 && code <= 0x093C && code % 2 == 0)
        return split(record * 25u + (code & 0xFFu));
    return {0, 0};
}

void refill(LogsState &state, int log, std::uint32_t first, std::uint32_t count)
{
    DataLog &data = state.logs[std::size_t(log - 1)];
    // An empty log gets first 0, matching lastRecord.
    data.first = count == 0 ? 0 : first;
    data.count = count;
    data.erasing = false;
}

void startErasing(RegisterMap &map, LogsState &state, int log)
{
    DataLog &data = state.logs[std::size_t(log - 1)];
    data.erasing = true;
    // The default erase time of 10 gives one second. The log is emptied at once and stays empty
    // until the control registers change.
    data.erasedAt = steady_clock::now() + milliseconds(100 * map.reg(SimEraseTime));
    data.count = 0;
    data.first = 0;
}

// Simulator-only registers changed by a control command since the last request.
void applySimRegisters(const RegisterMap &map, LogsState &state)
{
    for (int log = 1; log <= Logs; ++log) {
        const auto i = std::size_t(log - 1);
        const std::uint32_t count = regLong(map, std::uint16_t(SimCount + 2 * i));
        const std::uint32_t first = regLong(map, std::uint16_t(SimFirst + 2 * i));
        // Writing the same values again does not refill, so an erased log stays empty.
        if (count != state.simCount[i] || first != state.simFirst[i]) {
            state.simCount[i] = count;
            state.simFirst[i] = first;
            refill(state, log, first, count);
        }
    }
    const auto now = steady_clock::now();
    // Erasing ends only when a request arrives after the end time.
    for (DataLog &log : state.logs) {
        if (log.erasing && now >= log.erasedAt)
            log.erasing = false;
    }
}

void publishStatus(RegisterMap &map, const LogsState &state)
{
    for (int log = 1; log <= Logs; ++log) {
        const DataLog &data = state.logs[std::size_t(log - 1)];
        // Blocks at 0x2500, 0x2510, 0x2520: max records, count, records per window, last record,
        // first record, last stamp, first stamp, erase state.
        const auto b = std::uint16_t(StatusBlock + 16 * (log - 1));
        setLong(map, b, maxRecords(map, log));
        setLong(map, std::uint16_t(b + 2), data.count);
        map.setRegister(std::uint16_t(b + 4), std::uint16_t(recordsPerWindow(map, log)));
        setLong(map, std::uint16_t(b + 5), lastRecord(data));
        setLong(map, std::uint16_t(b + 7), data.first);
        const auto lastStamp =
            data.count ? recordStamp(map, log, lastRecord(data)) : std::array<std::uint16_t, 3>{};
        const auto firstStamp =
            data.count ? recordStamp(map, log, data.first) : std::array<std::uint16_t, 3>{};
        for (std::uint16_t w = 0; w < StampWords; ++w) {
            map.setRegister(std::uint16_t(b + 9 + w), lastStamp[w]);
            map.setRegister(std::uint16_t(b + 12 + w), firstStamp[w]);
        }
        // 0xFE while erasing, else 0.
        map.setRegister(std::uint16_t(b + 15), data.erasing ? ErasingState : 0);
    }
}

struct WindowAnswer
{
    int log;
    std::uint32_t first;
    // 1 to 252 is a count; 0 or 253 to 255 is a code.
    int records;        // or a code
    std::uint32_t from; // record whose values fill the window
};

// The next window after the pointer; moves the pointer past what it holds.
WindowAnswer nextWindow(RegisterMap &map, LogsState &state)
{
    Pointer &pointer = state.pointer;
    // With no window request since load, the answer is InvalidStart for log 1.
    if (pointer.log == 0)
        return {1, 0, InvalidStart, 0};
    const DataLog &data = state.logs[std::size_t(pointer.log - 1)];
    const std::uint32_t start = pointer.next;
    if (data.erasing)
        return {pointer.log, start, BeingErased, 0};
    if (data.count == 0 || start > lastRecord(data))
        return {pointer.log, start, NoMoreRecords, 0};
    if (start < data.first)
        return {pointer.log, start, InvalidStart, 0};
    if (start == regLong(map, SimUnreadable))
        return {pointer.log, start, Unreadable, 0};
    // Log 1 with the pointer at 995: min(13, 6) = 6 records, pointer moves to 1001, and the next
    // read gives NoMoreRecords.
    std::uint32_t records = std::min<std::uint32_t>(
        std::uint32_t(recordsPerWindow(map, pointer.log)), lastRecord(data) - start + 1);
    // An unreadable record ends the window before it.
    const std::uint32_t bad = regLong(map, SimUnreadable);
    // With unreadable record 999 and start 995, the window holds 995 to 998.
    if (bad > start && bad < start + records)
        records = bad - start;
    // Only a window with records moves the pointer; a code answer leaves it, so at an unreadable
    // record each read repeats 255 until a new request.
    pointer.next = start + records;
    return {pointer.log, start, int(records), start};
}

void applyAnomaly(RegisterMap &map, WindowAnswer &answer, int perWindow)
{
    const std::uint16_t anomaly = map.reg(SimAnomaly);
    if (anomaly == None)
        return;
    // Cleared here, so an anomaly affects one window only.
    map.setRegister(SimAnomaly, None);
    // OutOfStep shifts the header's first record while the contents stay; WrongLog names the next
    // log, 3 wrapping to 1; TooMany claims one record more than a window takes.
    if (anomaly == OutOfStep)
        answer.first += 1;
    else if (anomaly == WrongLog)
        answer.log = answer.log % Logs + 1;
    else if (anomaly == TooMany && perWindow < MaxRecordsPerWindow)
        answer.records = perWindow + 1;
}

void publishWindow(RegisterMap &map, LogsState &state)
{
    // The contents and perWindow follow the pointer's log, not answer.log, so WrongLog only alters
    // the header.
    const int log = state.pointer.log == 0 ? 1 : state.pointer.log;
    const int perWindow = recordsPerWindow(map, log);
    WindowAnswer answer = nextWindow(map, state);
    applyAnomaly(map, answer, perWindow);

    std::array<std::uint16_t, WindowWords> words{};
    words[0] = std::uint16_t(answer.log << 8);
    words[1] = std::uint16_t(answer.first >> 16);
    words[2] = std::uint16_t(answer.first);
    // Records per window in the high byte, the count or code in the low byte.
    words[3] = std::uint16_t(perWindow << 8 | (answer.records & 0xFF));
    const bool holdsRecords = answer.records >= 1 && answer.records <= MaxRecordsPerWindow;
    const auto codes = columnCodes(map, log);
    std::size_t at = WindowHeader;
    for (int j = 0; holdsRecords && j < answer.records; ++j) {
        const std::uint32_t record = answer.from + std::uint32_t(j);
        const std::size_t size = StampWords + 2 * codes.size();
        // With TooMany on log 1, 14 records need 4 + 126 = 130 words, so the last is dropped while
        // the header still says 14.
        if (at + size > words.size())
            break;
        for (std::uint16_t word : recordStamp(map, log, record))
            words[at++] = word;
        for (std::uint16_t code : codes) {
            for (std::uint16_t word : recordValue(code, record))
                words[at++] = word;
        }
    }
    // All 124 words are rewritten, so words past a shorter window read as zero.
    for (std::uint16_t i = 0; i < WindowWords; ++i)
        map.setRegister(std::uint16_t(WindowBlock + i), words[i]);
}

bool covers(std::uint32_t start, std::uint32_t count, std::uint16_t block, std::uint16_t words)
{
    // Half-open overlap: a 2-word write at 0x2002 covers the sector block, since 0x2002 < 0x2003
    // and 0x2004 > 0x2000.
    return start < std::uint32_t(block + words) && start + count > block;
}

// A write's effect on the logs, before the map takes its words.
void takeWrite(RegisterMap &map, LogsState &state, const std::uint8_t *frame, std::size_t size)
{
    const std::uint32_t start = frameWord(frame, 2);
    const std::uint32_t count = frameWord(frame, 4);
    // Frames shorter than their stated data are ignored.
    if (size < 7 + 2 * std::size_t(count))
        return;
    if (start == WindowBlock && count == WindowRequestWords) {
        // frame[7] is the high byte of the first data word, the log number, as in header word 0.
        // Data words 2 and 3 give the record number and word 4 goes unread. A bad log number
        // leaves the pointer as it was.
        const int log = frame[7];
        if (log >= 1 && log <= Logs)
            state.pointer = {log, std::uint32_t(frameWord(frame, 9)) << 16 | frameWord(frame, 11)};
        return;
    }
    if (start == ClearRegister && count == 1) {
        const int log = frameWord(frame, 7);
        if (log >= 1 && log <= Logs)
            startErasing(map, state, log);
        return;
    }
    // New sectors clear every log; new settings or a new register list clear that log.
    for (int log = 1; log <= Logs; ++log) {
        // A write touching the sector words erases every log; one touching a log's 128 settings
        // and list words (0x2100 to 0x217F for log 1) erases that log.
        if (covers(start, count, SectorBlock, Logs) ||
            covers(start, count, settingsBlock(log), SettingsWords + ListWords))
            startErasing(map, state, log);
    }
}

struct Settings
{
    std::uint16_t enable, mode, interval;
    std::array<std::uint16_t, 2> codes; // codes of the register list, 0 for none
};

void loadDataLogs(RegisterMap &map, LogsState &state)
{
    const std::uint16_t sectors[Logs] = {30, 20, 10};
    for (int i = 0; i < Logs; ++i)
        map.setRegister(std::uint16_t(SectorBlock + i), sectors[i]);
    map.setRegister(ClearRegister, 0);

    // Log 1: frequency, current 1, combined active energy; log 2: power, power factor and
    // load type; log 3: nothing chosen.
    const std::vector<std::uint16_t> lists[Logs] = {
        {0x0800, 0x0812, 0x0900}, {0x081A, 0x0832, 0x083A}, {}};
    // Word 2, the interval, is 15, 60 and 5 minutes.
    const std::uint16_t settings[Logs][SettingsWords] = {
        {1, 0, 15, 0x1003, 0x0100, 0, 0x1103, 0x0100, 0, 0x0800},
        {1, 1, 60, 0x1003, 0x0100, 0, 0x1103, 0x0100, 0, 0x0800},
        {0, 2, 5, 0x1001, 0x0100, 0, 0x1001, 0x0100, 0, 0x1730}};
    for (int log = 1; log <= Logs; ++log) {
        const auto i = std::size_t(log - 1);
        for (std::uint16_t w = 0; w < SettingsWords; ++w)
            map.setRegister(std::uint16_t(settingsBlock(log) + w), settings[i][w]);
        const std::uint16_t block = listBlock(log);
        // Unused list words read 0xFFFF; word 0 gets 2 × columns, then each code and code + 1.
        for (std::uint16_t w = 0; w < ListWords; ++w)
            map.setRegister(std::uint16_t(block + w), 0xFFFF);
        map.setRegister(block, std::uint16_t(2 * lists[i].size()));
        for (std::size_t k = 0; k < lists[i].size(); ++k) {
            map.setRegister(std::uint16_t(block + 1 + 2 * k), lists[i][k]);
            map.setRegister(std::uint16_t(block + 2 + 2 * k), std::uint16_t(lists[i][k] + 1));
        }
    }
    // Status and window stay zero until first read.
    for (std::uint16_t w = 0; w < StatusWords; ++w)
        map.setRegister(std::uint16_t(StatusBlock + w), 0);
    for (std::uint16_t w = 0; w < WindowWords; ++w)
        map.setRegister(std::uint16_t(WindowBlock + w), 0);

    // Log 1 holds records 1 to 1000, log 2 (its ring wrapped) 1001 to 1200, log 3 none.
    const std::uint32_t counts[Logs] = {1000, 200, 0};
    const std::uint32_t firsts[Logs] = {1, 1001, 0};
    for (int i = 0; i < Logs; ++i) {
        // The control registers are written first, then the state is reset, so applySimRegisters
        // sees changed values and fills logs 1 and 2.
        setLong(map, std::uint16_t(SimCount + 2 * i), counts[i]);
        setLong(map, std::uint16_t(SimFirst + 2 * i), firsts[i]);
    }
    setLong(map, SimUnreadable, 0);
    map.setRegister(SimAnomaly, None);
    map.setRegister(SimEraseTime, 10);
    state = LogsState{};
    applySimRegisters(map, state);
}

} // namespace

void loadLogs(RegisterMap &map, const ModelRow &model, const Identity &)
{
    // A model digit of '\0' gets nothing; other models get the event logs, and only digit '4' gets
    // the data logs.
    if (model.digit == '\0')
        return;
    loadEventLogs(map);
    if (model.digit == '4')
        loadDataLogs(map, states[&map]);
}

void loadDataLogsOnly(RegisterMap &map)
{
    // Data logs with no event logs and no model check.
    loadDataLogs(map, states[&map]);
}

int logsHook(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    const auto found = states.find(&map);
    // Only maps loaded with data logs have state.
    if (found == states.end() || frame == nullptr || size < 6)
        return 0;
    LogsState &state = found->second;
    // Control register changes take effect before the request is handled.
    applySimRegisters(map, state);
    const std::uint32_t start = frameWord(frame, 2);
    const std::uint32_t count = frameWord(frame, 4);
    if (frame[1] == WriteMultiple) {
        takeWrite(map, state, frame, size);
    } else if (frame[1] == ReadHolding) {
        // Any read overlapping the status block gets it refreshed before the map answers.
        if (covers(start, count, StatusBlock, StatusWords))
            publishStatus(map, state);
        // Only an exact 124-word read at 0x2600 moves the window; other reads return the previous
        // contents.
        if (start == WindowBlock && count == WindowWords)
            publishWindow(map, state);
    }
    // Never refuses; the map itself always answers.
    return 0;
}

} // namespace metersim
