#include "net/WarmUp.h"

#include <mutex>
#include <thread>

#include "net/Crypto.h"
#include "net/HttpTransport.h"

namespace tw::NetWarmUp {

namespace {

/// The thread, joined at the latest when the program ends. Main thread only.
struct Worker {
    std::thread thread;
    bool started = false;
    ~Worker() {
        if (thread.joinable())
            thread.join();
    }
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void Start() {
    Worker& w = TheWorker();
    if (w.started)
        return;
    w.started = true;
    w.thread = std::thread([] {
        HttpGlobalInit();
        Md5Hex("");
    });
}

void Join() {
    Worker& w = TheWorker();
    if (w.thread.joinable())
        w.thread.join();
}

}  // namespace tw::NetWarmUp
