// tinkerwit-devserver: the local stand-in for the game's servers (loopback only).
//   tinkerwit-devserver [--port N] [--assets DIR] [--verbose]
// Prints "tinkerwit-devserver listening on http://127.0.0.1:PORT/" once it
// accepts connections; start the game with --server and that URL.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

#include "devserver/DevServer.h"
#include "net/Config.h"

namespace {
tw::DevServer* gServer = nullptr;
void OnSignal(int) {
    if (gServer) {
        gServer->Stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local development server for Tinkerwit"};
    int port = 8686;
    std::string assets = tw::NetAssetsFolder();
    bool verbose = false;
    app.add_option("--port", port, "port on 127.0.0.1 (0 = any free port)");
    app.add_option("--assets", assets, "assets folder holding config/server.json");
    app.add_flag("--verbose", verbose, "one line per request on standard error");
    CLI11_PARSE(app, argc, argv);

    // The same settings as the client, so both share key, offset and login text.
    tw::Config config = tw::Config::Load(assets);
    tw::DevServerOptions options;
    options.key = config.Key;
    options.timeOffset = config.timeOffset;
    options.loginVersionText = config.loginVersionText;
    options.verbose = verbose;

    tw::DevServer server(options);
    int bound = server.Bind(port);
    if (bound <= 0) {
        std::fprintf(stderr, "tinkerwit-devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A client that went away (or a connection the "close" failure shut) must not
    // end the server when an answer is written to it.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("tinkerwit-devserver listening on http://127.0.0.1:%d/\n", bound);
    std::fflush(stdout);
    server.Listen();
    gServer = nullptr;
    return 0;
}
