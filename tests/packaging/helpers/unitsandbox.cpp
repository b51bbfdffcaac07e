// unitsandbox PROGRAM ARGS...: runs PROGRAM under the system-call filters the service manager
// installs for the units' MemoryDenyWriteExecute=yes and
// RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6, so that a test sees whether the program and
// every library and child it loads work with them. Exit 77 where the filters cannot be made.
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArch = 0;
#endif

constexpr sock_filter load(unsigned offset)
{
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
}
constexpr sock_filter ret(unsigned value)
{
    return BPF_STMT(BPF_RET | BPF_K, value);
}
constexpr sock_filter jumpIfEqual(unsigned value, unsigned char ifTrue, unsigned char ifFalse)
{
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, ifTrue, ifFalse);
}
constexpr sock_filter jumpIfAnySet(unsigned bits, unsigned char ifTrue, unsigned char ifFalse)
{
    return BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, ifTrue, ifFalse);
}
constexpr unsigned arg(int n)
{
    return unsigned(offsetof(seccomp_data, args) + n * sizeof(__u64));
}

constexpr unsigned kAllow = SECCOMP_RET_ALLOW;
constexpr unsigned kDenied = SECCOMP_RET_ERRNO | EPERM;
constexpr unsigned kNoFamily = SECCOMP_RET_ERRNO | EAFNOSUPPORT;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: unitsandbox PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    if (kArch == 0) {
        std::fputs("unitsandbox: no filter for this processor\n", stderr);
        return 77;
    }
    const sock_filter filter[] = {
        load(offsetof(seccomp_data, arch)),
        jumpIfEqual(kArch, 1, 0),
        ret(SECCOMP_RET_KILL_PROCESS),
        load(offsetof(seccomp_data, nr)),
        // mmap: writable and executable at once.
        jumpIfEqual(__NR_mmap, 0, 5),
        load(arg(2)),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, PROT_WRITE | PROT_EXEC),
        jumpIfEqual(PROT_WRITE | PROT_EXEC, 0, 1),
        ret(kDenied),
        ret(kAllow),
        // mprotect, pkey_mprotect: making anything executable.
        jumpIfEqual(__NR_mprotect, 1, 0),
        jumpIfEqual(__NR_pkey_mprotect, 0, 4),
        load(arg(2)),
        jumpIfAnySet(PROT_EXEC, 0, 1),
        ret(kDenied),
        ret(kAllow),
#ifdef __NR_shmat
        // shmat: executable shared memory.
        jumpIfEqual(__NR_shmat, 0, 4),
        load(arg(2)),
        jumpIfAnySet(SHM_EXEC, 0, 1),
        ret(kDenied),
        ret(kAllow),
#endif
        // socket: Unix and IP only.
        jumpIfEqual(__NR_socket, 0, 5),
        load(arg(0)),
        jumpIfEqual(AF_UNIX, 3, 0),
        jumpIfEqual(AF_INET, 2, 0),
        jumpIfEqual(AF_INET6, 1, 0),
        ret(kNoFamily),
        ret(kAllow),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                       const_cast<sock_filter *>(filter)};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("unitsandbox: seccomp");
        return 77;
    }
    ::execvp(argv[1], argv + 1);
    std::perror("unitsandbox: exec");
    return 127;
}
