#pragma once
// While one is alive, the calling thread obeys file and folder modes, even when the tests
// run as root: the capabilities that override them leave its effective set, and come
// back when it goes.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FileModesHonoured {
public:
    FileModesHonoured() {
        if (::geteuid() != 0) {
            active_ = true;
            return;
        }
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
        active_ = dropped_;
    }
    ~FileModesHonoured() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesHonoured(const FileModesHonoured&) = delete;
    FileModesHonoured& operator=(const FileModesHonoured&) = delete;

    // False when modes cannot be made to count here.
    bool active() const { return active_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
    bool active_ = false;
};
