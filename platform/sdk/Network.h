#pragma once
// The device's network: whether any network is reachable (from the network interfaces), and a
// ping with its round-trip time. A ping uses an unprivileged ICMP datagram socket where the system
// allows it, else a TCP connect probe (an answer of either kind, a refusal included, counts).
//
// With TARNFELL_NETWORK=loopback in the environment (the tests set it), nothing is sent to any
// address outside the loopback networks: such a ping is logged and never answered.
//
// Single-threaded (Engine::SingleThreaded: the web page, which has neither threads nor sockets)
// a ping sends nothing and answers at once whether the device is online; in the browser that
// and the reachability are its online state (navigator.onLine).
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Sdk {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Network {
  public:
    // An interface that is up and running with an IPv4 or a global IPv6 address, loopback aside;
    // mobile-data interfaces (wwan, rmnet, ppp, ccmni) count as carrier data.
    static NetworkReachability Reachability();
    // Sandbox for this runtime: what Reachability answers instead (none: the interfaces again).
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
    // Sandbox for this runtime: pings sent nothing and are answered from here instead, on the
    // engine's clock, so that a run repeats exactly. `answer(address)` is the round-trip time in
    // milliseconds (at least 1), the answer coming once that much unscaled game time has gone
    // by, or none for a ping that never answers. None: the network again.
    using PingAnswer = std::function<std::optional<int>(const std::string& address)>;
    static void OverridePings(PingAnswer answer);
    // Whether sending to anything but loopback is forbidden (TARNFELL_NETWORK=loopback).
    static bool LoopbackOnly();
};

class Ping {
  public:
    enum class Method { Automatic, TcpConnect };
    // The TCP probe's port: the name servers the game pings by default listen on it.
    static constexpr int kProbePort = 53;

    // Starts at once, on a thread of its own. An address that is not an IPv4 or IPv6 address
    // (or not allowed, see above) is logged and never answers.
    explicit Ping(std::string address, Method method = Method::Automatic);
    // Stops waiting for the answer.
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    const std::string& ip() const { return address_; }
    bool isDone() const;
    // Round-trip time in whole milliseconds, rounded up (an answer takes at least 1); -1 while
    // there is none.
    int time() const;

  private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<int> time{-1};
        int cancel = -1;  // eventfd that wakes the thread to stop
    };
    std::string address_;
    std::shared_ptr<State> state_;
    // An answer of the runtime's sandbox: its time, and when it is due (unscaled game time).
    std::optional<int> answerMs_;
    double answerDue_ = 0;
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace Sdk
