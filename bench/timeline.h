// What the exchange timeline and the emulated line predict for one polling setting. Pure
// arithmetic, no clocks: the benchmark compares its measurements with these figures.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace bench {

// The emulated line: baud rate and character framing as metersim takes them (8N1, 8E1, ...).
// Without wire emulation the simulator answers at once and in one piece; the library still
// times its steps by the baud rate.
struct Line
{
    int baud = 19200;
    std::string framing = "8E1";
    bool wire = true;

    int dataBits() const { return framing[0] - '0'; }
    char parity() const { return framing[1]; } // 'N', 'E' or 'O', as libmodbus takes it
    int stopBits() const { return framing[2] - '0'; }
    int bitsPerChar() const { return 1 + dataBits() + (parity() == 'N' ? 0 : 1) + stopBits(); }
    bool valid() const
    {
        return baud > 0 && framing.size() == 3 && framing[0] >= '5' && framing[0] <= '8' &&
               std::string("NEO").find(framing[1]) != std::string::npos &&
               (framing[2] == '1' || framing[2] == '2');
    }
};

// Function 03 from register 0: request address, function, start, count, CRC; answer address,
// function, byte count, the words, CRC.
constexpr int RequestBytes = 8;
constexpr int answerBytes(int registers)
{
    return 5 + 2 * registers;
}

// Milliseconds rounded to the nearest integer, a half to the even neighbour, as the library
// rounds.
inline int roundMs(double ms)
{
    return int(std::nearbyint(ms));
}

// The 3.5-character time the library waits between frames (it counts 11 bits per character
// whatever the framing).
inline int silentIntervalMs(int baud)
{
    return roundMs(38500.0 / baud);
}

// The request's time on the line as the library counts it.
inline int txTimeMs(int baud, int requestBytes)
{
    return roundMs((requestBytes + 3.5) * 11.0 * 1000.0 / baud);
}

// One exchange on the emulated line: the request, the slave's 3.5-character turnaround and the
// answer, at the line's own bits per character. No client can poll faster than this.
inline double wireTimeMs(const Line &line, int requestBytes, int answerBytes)
{
    if (!line.wire)
        return 0;
    return (requestBytes + 3.5 + answerBytes) * line.bitsPerChar() * 1000.0 / line.baud;
}

// The library's period from send to send when every answer is complete by `answerMs` after
// the send: the completion check comes at the larger of TxTime and QueryInterval - g; an answer
// still incomplete then ends the exchange when it completes; then the 1 ms finishing step and
// the gap g.
inline double predictedPeriodMs(const Line &line, int queryInterval, int frameInterval,
                                double answerMs)
{
    const int g = std::max(silentIntervalMs(line.baud), frameInterval);
    const int tx = txTimeMs(line.baud, RequestBytes);
    const double check = std::max(tx, queryInterval - g);
    return std::max(check, answerMs) + 1.0 + g;
}

} // namespace bench
