#include "engine/Prefetch.h"

#include <chrono>
#include <deque>
#include <set>

#include "engine/Layout.h"

namespace tw {

namespace {

struct Queue {
    std::deque<std::string> layouts;
    std::deque<SpriteRef> pictures;
    // What was asked since the queue was last empty: each once (a layout that
    // includes itself ends here). Once the queue is done they are forgotten, so
    // a later ask loads again what was freed meanwhile.
    std::set<std::string> asked;
    std::set<std::string> pictureAsked;
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void Prefetch::Layout(const std::string& path) {
    if (path.empty() || !Q().asked.insert(path).second)
        return;
    Q().layouts.push_back(path);
}

void Prefetch::Run(double seconds, const Loader& load) {
    Queue& q = Q();
    if (q.layouts.empty() && q.pictures.empty())
        return;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    bool first = true;
    do {
        if (!q.pictures.empty()) {
            const Step step = load ? load(q.pictures.front(), first) : Step::Loaded;
            if (step == Step::Loaded)
                q.pictures.pop_front();
            else if (step == Step::NextFrame)
                break;
        } else {
            const std::string path = std::move(q.layouts.front());
            q.layouts.pop_front();
            // One file a step: a screen that includes many layouts is spread over frames.
            std::vector<SpriteRef> sprites;
            std::vector<std::string> includes;
            Layouts::Preload(path, &sprites, &includes);
            for (SpriteRef& s : sprites) {
                if (q.pictureAsked.insert(s.ToString()).second)
                    q.pictures.push_back(std::move(s));
            }
            for (const std::string& include : includes) Layout(include);
        }
        first = false;
    } while ((!q.layouts.empty() || !q.pictures.empty()) && Clock::now() < until);
    if (q.layouts.empty() && q.pictures.empty()) {
        q.asked.clear();
        q.pictureAsked.clear();
    }
}

bool Prefetch::Idle() {
    return Q().layouts.empty() && Q().pictures.empty();
}

void Prefetch::Clear() {
    Q() = Queue{};
}

}  // namespace tw
