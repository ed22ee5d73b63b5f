/*
 * Drives one libmodbus RTU session over the pseudo-terminal: warm-up exchanges, then the measured
 * ones, each a read of holding registers from address 0 checked by its count and by its first and
 * last word, with the span timed by two Samples.
 */
#include "modbusclient.h"

#include <cerrno>
#include <cmath>
#include <modbus.h>
#include <vector>

namespace bench {

namespace {

void sleepUntil(double monotonicSeconds)
{
    timespec until{};
    until.tv_sec = time_t(monotonicSeconds);
    until.tv_nsec = long((monotonicSeconds - double(until.tv_sec)) * 1e9);
    // The absolute deadline keeps the grid fixed; after a signal's EINTR the same wait resumes
    // instead of the request going out early.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace

RunResult runModbusClient(const QString &ptyPath, const Line &line, const RunPlan &plan,
                          uint16_t firstValue, uint16_t lastValue)
{
    RunResult result;
    const QByteArray device = ptyPath.toLocal8Bit();
    modbus_t *ctx = modbus_new_rtu(device.constData(), line.baud, line.parity(), line.dataBits(),
                                   line.stopBits());
    if (ctx == nullptr) {
        result.error =
            QStringLiteral("modbus_new_rtu: ") + QString::fromLocal8Bit(modbus_strerror(errno));
        return result;
    }
    modbus_set_slave(ctx, 1);
    // The time-out is split into seconds and microseconds: 1500 ms gives 1 s and 500000 µs.
    modbus_set_response_timeout(ctx, uint32_t(plan.timeoutMs / 1000),
                                uint32_t(plan.timeoutMs % 1000) * 1000);
    if (modbus_connect(ctx) != 0) {
        result.error =
            QStringLiteral("modbus_connect: ") + QString::fromLocal8Bit(modbus_strerror(errno));
        modbus_free(ctx);
        return result;
    }

    std::vector<uint16_t> words(size_t(plan.registers));
    const double interval = plan.queryInterval / 1000.0;
    Sample start;
    double next = wallNow();
    const int total = plan.warmup + plan.exchanges;
    // The loop turns total + 1 times, the last turn taking the closing sample in place of a send:
    // with warmup 3 and exchanges 100 the span runs from the 4th send to the moment the 104th
    // would start.
    for (int i = 0; i <= total; ++i) {
        if (interval > 0) {
            sleepUntil(next);
            // After an exchange that overran the interval, the grid restarts from now, so late
            // requests are not sent back to back to catch up.
            next = std::max(next + interval, wallNow());
        }
        if (i == plan.warmup) {
            start = Sample::now();
        } else if (i == total) {
            // The send that closes the last measured period.
            Sample::now().since(start, result);
            break;
        }
        const int n = modbus_read_registers(ctx, 0, plan.registers, words.data());
        const bool good =
            n == plan.registers && words.front() == firstValue && words.back() == lastValue;
        // Only measured exchanges count as failed; a read error or wrong words still leaves ok
        // true.
        if (!good && i >= plan.warmup)
            ++result.failed;
    }
    modbus_close(ctx);
    modbus_free(ctx);
    result.exchanges = plan.exchanges;
    result.ok = true;
    return result;
}

} // namespace bench
