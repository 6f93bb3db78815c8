/*
 * Tells whether the device has a network and times how long an address takes to answer; the
 * current runtime's overrides can stand in for the system in both. A Ping settles in its
 * constructor how it will be answered: not at all, by the sandbox on the engine's clock, at once
 * when single-threaded, or by a worker thread. The worker shares one State with its Ping: it
 * stores the time, then done, and the destructor raises the State's eventfd and joins the thread.
 */
#include "platform/engine/Runtime.h"
#include "platform/sdk/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Threads.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(int, tarnfell_browser_online, (), { return navigator.onLine ? 1 : 0; });
#endif

namespace Sdk {

namespace {

struct NetworkOverrides {
    explicit NetworkOverrides(Engine::Runtime&) {}
    std::optional<NetworkReachability> reachability;
    Network::PingAnswer pings;
};

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family() const { return storage.ss_family; }
    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
};

std::optional<Address> Parse(const std::string& text) {
    Address a;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        a.length = sizeof(sockaddr_in);
        return a;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        a.length = sizeof(sockaddr_in6);
        return a;
    }
    return std::nullopt;
}

bool IsLoopback(const Address& a) {
    if (a.family() == AF_INET) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(&a.storage);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a.storage);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127;
}

#ifdef __EMSCRIPTEN__
// A page sees no network interfaces: the browser's online state.
NetworkReachability DeviceReachability() {
    return tarnfell_browser_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
}
#else
bool IsCarrier(std::string_view name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ppp", "ccmni"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// From the network interfaces that are up.
NetworkReachability DeviceReachability() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            // A link-local address needs no router or wider network behind it, so it is no sign of
            // being reachable.
            if (IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) continue;
        } else if (family != AF_INET) {
            continue;
        }
        (IsCarrier(i->ifa_name) ? carrier : lan) = true;
    }
    ::freeifaddrs(list);
    // The local network wins when both kinds are up, so a phone on Wi-Fi with mobile data still on
    // does not count as carrier data.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

void SetPort(Address& a, int port) {
    if (a.family() == AF_INET)
        reinterpret_cast<sockaddr_in*>(&a.storage)->sin_port = htons(uint16_t(port));
    else
        reinterpret_cast<sockaddr_in6*>(&a.storage)->sin6_port = htons(uint16_t(port));
}

// Unsupported means that no ICMP socket could be opened, and is the one outcome of the echo that
// leads on to the TCP probe. After Cancelled the worker leaves time and done untouched.
enum class Outcome { Answered, NoAnswer, Unsupported, Cancelled };

// The longest a ping waits for its answer; the caller gives up much sooner.
constexpr int kMaxWaitMs = 30000;

// Waits for `events` on `fd`, or for the cancel signal. True when `fd` is ready.
bool Wait(int fd, short events, int cancel, int timeoutMs, bool& cancelled) {
    pollfd fds[2] = {{fd, events, 0}, {cancel, POLLIN, 0}};
    for (;;) {
        int n = ::poll(fds, 2, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // Cancel wins when both are ready. revents also holds errors that poll reports unasked, so
        // a failed connect counts as ready and its error is read afterwards.
        cancelled = n > 0 && (fds[1].revents & POLLIN);
        return n > 0 && !cancelled && fds[0].revents;
    }
}

// The Internet checksum: big-endian 16-bit words are added, carries are folded back in and the
// result is inverted. Words 0xFFFF and 0x0003 add up to 0x10002, fold to 0x0003 and give 0xFFFC.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += uint32_t(data[i]) << 8 | data[i + 1];
    if (size % 2) sum += uint32_t(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

// Closes its descriptor on every way out of a probe; a copy would close it twice.
class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

Outcome IcmpEcho(Address address, int cancel) {
    const bool v4 = address.family() == AF_INET;
    Socket s(::socket(address.family(), SOCK_DGRAM | SOCK_CLOEXEC,
                      v4 ? int(IPPROTO_ICMP) : int(IPPROTO_ICMPV6)));
    if (s.get() < 0) return Outcome::Unsupported;  // not allowed for this user's group
    const uint8_t request = v4 ? ICMP_ECHO : ICMP6_ECHO_REQUEST;
    const uint8_t reply = v4 ? ICMP_ECHOREPLY : ICMP6_ECHO_REPLY;
    static std::atomic<uint16_t> nextSequence{1};
    // Tells this ping's reply from others; the counter wraps from 65535 to 0.
    const uint16_t sequence = nextSequence++;
    // type, code, checksum, identifier (the system sets it), sequence, payload
    uint8_t packet[16] = {request, 0, 0, 0, 0, 0, uint8_t(sequence >> 8), uint8_t(sequence)};
    std::memcpy(packet + 8, "tarnfell", 8);
    // Summed while the checksum bytes are still 0, as the algorithm requires, then stored high
    // byte first.
    const uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = uint8_t(sum >> 8);
    packet[3] = uint8_t(sum);
    if (::sendto(s.get(), packet, sizeof packet, 0, address.get(), address.length) < 0)
        return Outcome::NoAnswer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMaxWaitMs);
    for (;;) {
        // Worked out anew each round, so unrelated packets do not stretch the wait; less than a
        // millisecond left truncates to 0 and ends it.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           deadline - std::chrono::steady_clock::now())
                           .count());
        bool cancelled = false;
        if (left <= 0 || !Wait(s.get(), POLLIN, cancel, left, cancelled))
            return cancelled ? Outcome::Cancelled : Outcome::NoAnswer;
        uint8_t answer[512];
        ssize_t n = ::recv(s.get(), answer, sizeof answer, 0);
        // Takes at least a whole 8-byte ICMP header with this family's reply type and our sequence
        // in bytes 6 and 7; anything else, a failed recv included, is passed over and the wait
        // goes on.
        if (n >= 8 && answer[0] == reply && answer[6] == packet[6] && answer[7] == packet[7])
            return Outcome::Answered;
    }
}

Outcome TcpProbe(Address address, int cancel) {
    SetPort(address, Ping::kProbePort);
    Socket s(::socket(address.family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.get() < 0) return Outcome::NoAnswer;
    int error = 0;
    // The socket is non-blocking, so connect normally gives EINPROGRESS and the outcome is known
    // once the socket is writable; SO_ERROR then holds it, 0 for a connection. An immediate
    // failure keeps its errno.
    if (::connect(s.get(), address.get(), address.length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            bool cancelled = false;
            if (!Wait(s.get(), POLLOUT, cancel, kMaxWaitMs, cancelled))
                return cancelled ? Outcome::Cancelled : Outcome::NoAnswer;
            socklen_t length = sizeof error;
            ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &error, &length);
        }
    }
    // A refusal is the host answering too.
    return error == 0 || error == ECONNREFUSED ? Outcome::Answered : Outcome::NoAnswer;
}

#endif

}  // namespace

// An override is tested for being there, not for its value, so a forced NotReachable holds too.
NetworkReachability Network::Reachability() {
    if (Engine::Runtime::HasCurrent())
        if (auto forced = Engine::Runtime::Current().Facility<NetworkOverrides>().reachability) return *forced;
    return DeviceReachability();
}

void Network::OverrideReachability(std::optional<NetworkReachability> reachability) {
    Engine::Runtime::Current().Facility<NetworkOverrides>().reachability = reachability;
}

void Network::OverridePings(PingAnswer answer) {
    Engine::Runtime::Current().Facility<NetworkOverrides>().pings = std::move(answer);
}

bool Network::LoopbackOnly() {
    const char* mode = std::getenv("TARNFELL_NETWORK");
    return mode && std::string_view(mode) == "loopback";
}

struct Ping::Worker {
    std::thread thread;
};

Ping::Ping(std::string address, [[maybe_unused]] Method method)
    : address_(std::move(address)), state_(std::make_shared<State>()) {
    auto parsed = Parse(address_);
    // Returning here leaves done false, time at -1 and cancel at -1, so the ping stays unanswered
    // and the destructor has nothing to stop or close.
    if (!parsed) {
        Engine::Debug::LogError("[Ping] '" + address_ +
                                "' is not an IPv4 or IPv6 address; it is not pinged.");
        return;
    }
    if (Engine::Runtime::HasCurrent())
        if (const auto& answer = Engine::Runtime::Current().Facility<NetworkOverrides>().pings) {
            // Without an answer answerMs_ stays empty and the ping is never done. A time of 250
            // comes due 0.25 s from now; 0 or less is raised to 1.
            if ((answerMs_ = answer(address_))) {
                answerMs_ = std::max(1, *answerMs_);
                answerDue_ = Engine::Time::unscaledTime() + *answerMs_ / 1000.0;
            }
            return;
        }
    if (Network::LoopbackOnly() && !IsLoopback(*parsed)) {
        Engine::Debug::LogError("[Ping] " + address_ +
                                " is outside loopback and TARNFELL_NETWORK=loopback; it is not "
                                "pinged.");
        return;
    }
    if (Engine::SingleThreaded()) {
        if (Network::Reachability() != NetworkReachability::NotReachable) state_->time = 1;
        state_->done = true;
        return;
    }
#ifndef __EMSCRIPTEN__
    // Nothing reads this eventfd, so once raised it stays readable: a cancel written before the
    // thread reaches poll is still seen.
    state_->cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (state_->cancel < 0) {
        Engine::Debug::LogError(std::string("[Ping] Cannot start a ping: ") + std::strerror(errno));
        return;
    }
    worker_ = std::make_unique<Worker>();
    worker_->thread = std::thread([state = state_, address = *parsed, method] {
        const auto start = std::chrono::steady_clock::now();
        Outcome outcome = Outcome::Unsupported;
        if (method == Method::Automatic) outcome = IcmpEcho(address, state->cancel);
        if (outcome == Outcome::Unsupported) outcome = TcpProbe(address, state->cancel);
        if (outcome == Outcome::Cancelled) return;
        if (outcome == Outcome::Answered) {
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            // Stored before done, so whoever sees done also sees the time; 12.2 ms counts as 13.
            // Without an answer done is still set and time stays -1.
            state->time = std::max(1, int(std::ceil(ms)));
        }
        state->done = true;
    });
#endif
}

bool Ping::isDone() const {
    if (answerMs_) return Engine::Time::unscaledTime() >= answerDue_;
    return state_->done;
}

int Ping::time() const {
    if (answerMs_) return isDone() ? *answerMs_ : -1;
    return state_->time;
}

Ping::~Ping() {
#ifndef __EMSCRIPTEN__
    // The write wakes a waiting poll. Joining before the close keeps the thread from polling a
    // closed descriptor, whose number might be in use again.
    if (worker_) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(state_->cancel, &one, sizeof one);
        worker_->thread.join();
    }
    if (state_->cancel >= 0) ::close(state_->cancel);
#endif
}

}  // namespace Sdk
