// Server client figures: signing requests and checking answers, and the cost
// of one frame's transport step with many requests in flight.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "net/HttpTransport.h"
#include "net/Signing.h"

namespace {

constexpr const char* kKey = "tw-dev-key-0123456789";

// Varies the time and the user with i, so that no two forms are alike: i = 7 gives the user
// adid-100007 and the time 1766400007.
tw::Form LoginForm(int i) {
    std::string user = "adid-" + std::to_string(100000 + i);
    return {{"time", std::to_string(1766400000 + i)},
            {"mname", user},
            {"pass", user},
            {"macode", user},
            {"apkname", "com.tinkerwit.and"},
            {"sdk", "2"},
            {"sub", "123"},
            {"ver", "1.0.0"},
            {"lver", "0f2c6e1d9a8b7c6d5e4f3a2b1c0d9e8f"},
            {"gamecode", "gridfable"},
            {"token", ""},
            {"openid", user}};
}

/// 10,000 requests signed, each with its answer checked.
void BM_SignAndCheck10000(benchmark::State& state) {
    // Forms and answers are built before the loop, so the figure holds only signing and checking.
    std::vector<tw::Form> forms;
    std::vector<std::string> answers;
    for (int i = 0; i < 10000; ++i) {
        forms.push_back(LoginForm(i));
        // The time 1766400000 + i and the key must be the same ones that CheckAnswer gets below
        // for this index.
        answers.push_back(tw::MakeAnswer(
            "{\"code\":1,\"t\":\"tok" + std::to_string(i) +
                "\",\"sid\":\"2\",\"scode\":\"s2\",\"country\":\"US\",\"continent\":\"NA\"}",
            1766400000 + i, kKey));
    }
    for (auto _ : state) {
        size_t bytes = 0;
        for (int i = 0; i < 10000; ++i) {
            std::string query = tw::SignForm(forms[i], {}, kKey);
            tw::AnswerFault fault;
            Json::Value v = tw::CheckAnswer(answers[i], 1766400000 + i, kKey, fault);
            // Adding up the sizes makes both results count towards a value that DoNotOptimize
            // keeps, so the compiler can't drop the work.
            bytes += query.size() + v.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    // One iteration handles 10,000 pairs, so the reported rate is in pairs per second, not
    // batches.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SignAndCheck10000)->Unit(benchmark::kMillisecond);

/// A loopback server that accepts connections and, when `answer` is set,
/// replies to each request with a small signed-style body.
class LoopbackServer {
public:
    // Leaves the port at zero, so the system picks a free one, and getsockname then reads which.
    // The thread starts last because Run uses the listening socket at once.
    explicit LoopbackServer(bool answer) : answer_(answer) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        // The queue length asked for is well above the 50 requests started together, since Run
        // accepts just one connection per pass.
        listen(fd_, 512);
        socklen_t len = sizeof(addr);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // The thread is joined before any socket is closed, so Run can't poll a closed descriptor and
    // clients_ is no longer shared. The join may take about 20 ms, the poll timeout in Run.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int c : clients_) {
            close(c);
        }
        close(fd_);
    }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/online/api/date.php?&time=1";
    }

private:
    // Serves all connections from one thread. The poll list is rebuilt in each pass because
    // clients come and go; entry 0 is the listening socket and the clients start at 1.
    void Run() {
        std::vector<pollfd> fds;
        while (!stop_) {
            fds.clear();
            fds.push_back({fd_, POLLIN, 0});
            for (int c : clients_) {
                fds.push_back({c, POLLIN, 0});
            }
            // The 20 ms timeout brings the loop back to its stop_ test even when nothing arrives.
            // Zero is a timeout and a negative value an error; both just start the next pass.
            if (poll(fds.data(), fds.size(), 20) <= 0) {
                continue;
            }
            if (fds[0].revents & POLLIN) {
                // Connections still waiting make the next poll return at once, so one accept per
                // pass is enough. A new client is first polled in the next pass.
                int c = accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    clients_.push_back(c);
                }
            }
            // Walks the copy in fds rather than clients_, so Drop may erase from clients_ during
            // the loop.
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP))) {
                    continue;
                }
                char buffer[4096];
                ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
                // Zero means the other side closed the connection, and a negative value is a read
                // error.
                if (n <= 0) {
                    Drop(fds[i].fd);
                    continue;
                }
                // A chunk containing the blank line that ends HTTP headers gets one reply. With
                // answer_ off the data is read and dropped, which keeps the requests in flight.
                if (answer_ && std::string(buffer, n).find("\r\n\r\n") != std::string::npos) {
                    // Content-Length must equal the body's bytes: 62 of JSON, 4 for the separator
                    // and 1 for the final x make 67. A change to the body needs a new count, or
                    // the client would wait for more or cut it short.
                    static const std::string reply =
                        "HTTP/1.1 200 OK\r\nContent-Length: 67\r\nConnection: keep-alive\r\n\r\n"
                        "{\"code\":1,\"systime\":1766400000,\"dend\":1766448000,\"wend\":17669}|&&|"
                        "x";
                    (void)!write(fds[i].fd, reply.data(), reply.size());
                }
            }
        }
    }
    // Returns straight after the erase, which invalidates the iterator.
    void Drop(int c) {
        for (auto it = clients_.begin(); it != clients_.end(); ++it) {
            if (*it == c) {
                close(c);
                clients_.erase(it);
                return;
            }
        }
    }
    bool answer_;
    int fd_ = -1;
    int port_ = 0;
    // Set by the destructor on the owner's thread and read by Run on the server thread, hence
    // atomic.
    std::atomic<bool> stop_{false};
    std::vector<int> clients_;
    std::thread thread_;
};

/// One frame's Step with 50 requests connected and waiting for their answers.
void BM_TransportStep50InFlight(benchmark::State& state) {
    // This server never replies, so the requests stay open. It is declared before the transport
    // and so outlives it.
    LoopbackServer server(false);
    tw::HttpTransport transport;
    for (int i = 0; i < 50; ++i) {
        tw::HttpRequest request;
        request.url = server.Url();
        request.form = {{"gamedata_data", std::string(2000, 'A')}};
        // Ten minutes, so that no request times out while the loop is measured.
        request.timeoutMs = 600000;
        transport.Start(request, [](tw::HttpResult&) {});
    }
    // Let every connection open and send its request first.
    for (int i = 0; i < 200; ++i) {
        transport.Wait(2);
        transport.Step();
    }
    for (auto _ : state) {
        transport.Step();
    }
    // Read after the loop as a check: a value below 50 means that some requests ended and the
    // steps timed had less to do.
    state.counters["in_flight"] = static_cast<double>(transport.InFlight());
}
BENCHMARK(BM_TransportStep50InFlight)->Unit(benchmark::kMicrosecond);

/// 50 requests started and stepped (with waiting, as frames would) until all answered.
void BM_Transport50RequestsToCompletion(benchmark::State& state) {
    LoopbackServer server(true);
    tw::HttpTransport transport;
    int64_t steps = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < 50; ++i) {
            tw::HttpRequest request;
            request.url = server.Url();
            request.timeoutMs = 10000;
            // Capturing done by reference works because the loop below does not end before all 50
            // callbacks have run. The result is not looked at, so the count says finished, not
            // succeeded.
            transport.Start(request, [&done](tw::HttpResult&) { ++done; });
        }
        while (done < 50) {
            transport.Wait(1);
            transport.Step();
            ++steps;
        }
    }
    // An average over batches: 300 steps in 10 iterations would give 30.
    state.counters["steps_per_batch"] =
        benchmark::Counter(static_cast<double>(steps) / state.iterations());
}
BENCHMARK(BM_Transport50RequestsToCompletion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
