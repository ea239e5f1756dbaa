// Branch misses of the calling thread between start() and stop(): the processor's counter that
// `perf stat -e branch-misses` reads, opened with perf_event_open for user-space code only.
// Where the processor or the kernel offers no such counter (a virtual machine without a
// performance-monitoring unit, perf_event_paranoid above 2), available() is false.
//
// EventCounter misses; if (misses.available()) { misses.start(); work(); n = misses.stop(); }
// gives in n the branches that work() mispredicted, a few of them the counter's own.
#pragma once

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace bench {

class EventCounter {
public:
    // A hardware event by default; any other perf event type and config count alike.
    explicit EventCounter(uint32_t type = PERF_TYPE_HARDWARE,
                          uint64_t config = PERF_COUNT_HW_BRANCH_MISSES) {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = type;
        attr.config = config;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~EventCounter() {
        if (fd_ >= 0) close(fd_);
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    bool available() const { return fd_ >= 0; }

    void start() {
        ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    // The count since start(), or -1 when the counter cannot be read.
    int64_t stop() {
        ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        uint64_t count = 0;
        if (read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return -1;
        return static_cast<int64_t>(count);
    }

private:
    int fd_ = -1;
};

}  // namespace bench
