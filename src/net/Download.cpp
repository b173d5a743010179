// Resumable downloads: a HEAD request gives the size, then a GET with a Range
// header continues from the length of the partial file. The transfer is
// written to disk once per frame, so pausing (Network::Pause) keeps every byte
// received so far and the next DownloadFile call resumes from there.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "net/Network.h"
#include "net/OrvFW.h"

namespace tw {

namespace {

// State of one download, shared by the HEAD callback, the GET callback and the per-frame task
// through a shared_ptr, so it lives until the last of them is gone. `getId` stays 0 until the GET
// has started, and `received` follows the length of the file on disk.
struct DownloadState {
    std::string url;
    std::string path;
    Network::ProgressCallback callBack;
    std::FILE* file = nullptr;
    int64_t received = 0;
    int64_t total = 0;
    HttpTransport::Id getId = 0;
    bool getEnded = false;
    HttpResult getResult;
    bool checkedStatus = false;
    bool finished = false;

    ~DownloadState() { Close(); }
    void Close() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
    }
    // Closes the file at once and leaves the flag for StepDownload, which then gives false and
    // ends the task.
    void Finish() {
        Close();
        finished = true;
    }
    void Report() {
        if (callBack) {
            callBack(received, total);
        }
    }
};

/// Appends what arrived since the last frame; gives false once the download ended.
bool StepDownload(Network& network, DownloadState& st) {
    // The HEAD callback can finish the download before any GET exists, for example when the file
    // is already complete, so this test must come before the one on getId.
    if (st.finished) {
        return false;
    }
    if (st.getId == 0) {
        return true;  // still waiting for the HEAD answer
    }
    HttpTransport& transport = network.transport();
    if (network.Pause) {
        transport.Cancel(st.getId);
        spdlog::info("DownloadFile {}: paused at {} of {} bytes", UrlWithoutQuery(st.url),
                     st.received, st.total);
        st.Finish();
        return false;
    }
    std::string bytes;
    long status;
    // An ended transfer is no longer known to the transport, which would answer with an empty body
    // and status 0. Its last bytes are in getResult instead, and only those, because TakeBody
    // removed the earlier ones.
    if (st.getEnded) {
        bytes = std::move(st.getResult.body);
        st.getResult.body.clear();
        status = st.getResult.status;
    } else {
        bytes = transport.TakeBody(st.getId);
        status = transport.StatusSoFar(st.getId);
    }
    // Decided once, when the first bytes arrive and before anything is written, since a restart
    // must empty the file and reset `received` first.
    if (!bytes.empty() && !st.checkedStatus) {
        st.checkedStatus = true;
        if (status == 200 && st.received > 0) {
            // The server ignored the range and sends the whole file: start over
            // rather than append a second copy to the partial one.
            spdlog::warn("DownloadFile {}: the server ignored the range; restarting",
                         UrlWithoutQuery(st.url));
            st.Close();
            st.file = std::fopen(st.path.c_str(), "wb");
            st.received = 0;
            if (!st.file) {
                spdlog::error("DownloadFile: cannot write {}", st.path);
                transport.Cancel(st.getId);
                st.Finish();
                return false;
            }
        }
    }
    // The body of any other status, such as an error page, is dropped so that it never ends up
    // inside the file.
    if (!bytes.empty() && (status == 200 || status == 206)) {
        // `received` is below `total` whenever this point is reached, so the subtraction cannot
        // wrap. With total 1000 and received 900, a block of 150 bytes is cut to 100.
        size_t room = static_cast<size_t>(st.total - st.received);
        size_t take = bytes.size() < room ? bytes.size() : room;
        if (std::fwrite(bytes.data(), 1, take, st.file) != take) {
            spdlog::error("DownloadFile: cannot write {}", st.path);
            transport.Cancel(st.getId);
            st.Finish();
            return false;
        }
        // Hands the bytes on from the stdio buffer, so the file's length keeps up with `received`;
        // a later call resumes from that length.
        std::fflush(st.file);
        st.received += static_cast<int64_t>(take);
        st.Report();
    }
    // Tested before getEnded, so a transfer that delivered everything ends quietly whatever its
    // final result says. Cancel ignores an id that has already ended.
    if (st.received >= st.total) {
        transport.Cancel(st.getId);
        st.Finish();
        return false;
    }
    if (st.getEnded) {
        if (st.getResult.networkError || st.getResult.httpError) {
            spdlog::error("DownloadFile {}: {}", UrlWithoutQuery(st.url), st.getResult.error);
        } else {
            spdlog::warn("DownloadFile {}: the transfer ended at {} of {} bytes",
                         UrlWithoutQuery(st.url), st.received, st.total);
        }
        st.Finish();
        return false;
    }
    return true;
}

}  // namespace

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           ProgressCallback callBack) {
    auto st = std::make_shared<DownloadState>();
    st->url = url;
    st->path = filePath;
    st->callBack = std::move(callBack);

    HttpRequest head;
    head.method = "HEAD";
    head.url = url;
    head.timeoutMs = 10000;
    // Runs from the transport's Step, not inside DownloadFile. Each early return calls Finish() so
    // that the waiting task ends too.
    auto onHead = [this, st](HttpResult& r) {
        if (r.networkError || r.httpError) {
            spdlog::error("DownloadFile {}: {}", UrlWithoutQuery(st->url), r.error);
            st->Finish();
            return;
        }
        // The transport stores header names in lower case, so this spelling matches whatever the
        // server wrote.
        auto length = JsonInt(Json::Value(r.headers["content-length"]));
        if (!length || *length < 0) {
            spdlog::error("DownloadFile {}: the answer has no usable Content-Length",
                          UrlWithoutQuery(st->url));
            st->Finish();
            return;
        }
        st->total = *length;
        std::error_code ec;
        std::filesystem::path path(st->path);
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        // Append mode creates a missing file and keeps an existing partial one, with writes going
        // to its end.
        st->file = std::fopen(st->path.c_str(), "ab");
        if (!st->file) {
            spdlog::error("DownloadFile: cannot open {}", st->path);
            st->Finish();
            return;
        }
        // The position after opening for append is not guaranteed to be the end, so it is set
        // before ftell reads the length.
        std::fseek(st->file, 0, SEEK_END);
        st->received = std::ftell(st->file);
        spdlog::info("DownloadFile: {} bytes already on disk", st->received);
        if (st->received >= st->total) {
            st->Report();
            st->Finish();
            return;
        }
        spdlog::info("还没下载完成");
        HttpRequest get;
        get.method = "GET";
        get.url = st->url;
        get.timeoutMs = 0;  // a large file may take long; stalls end by the speed limit
        get.connectTimeoutMs = 10000;
        get.stallSeconds = 30;
        // Byte positions start at 0: with 900 bytes on disk, positions 0 to 899 are present and
        // the range begins at 900.
        get.headers.push_back("Range: bytes=" + std::to_string(st->received) + "-" +
                              std::to_string(st->total));
        // Only stores the outcome; writing and reporting stay in StepDownload.
        st->getId = transport_.Start(std::move(get), [st](HttpResult& g) {
            st->getEnded = true;
            st->getResult = std::move(g);
        });
        if (st->getId == 0) {
            spdlog::error("DownloadFile {}: the transfer could not start",
                          UrlWithoutQuery(st->url));
            st->Finish();
        }
    };
    // An id of 0 means the callback will never run, so no task is added and the state is freed on
    // return.
    if (transport_.Start(std::move(head), onHead) == 0) {
        spdlog::error("DownloadFile {}: the request could not start", UrlWithoutQuery(url));
        return;
    }
    fw_->AddTask([this, st] { return StepDownload(*this, *st); });
}

}  // namespace tw
