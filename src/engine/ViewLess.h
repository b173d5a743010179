#pragma once
// Orders a map's tuple keys so that they can be looked up by a tuple of views
// (std::string_view for std::string), which builds no string. Both sides are
// compared as the view tuple: tuples of unlike element types do not compare
// on every compiler we build with.

#include <tuple>

namespace tw {

template <class View>
struct ViewLess {
    using is_transparent = void;

    template <class Tuple>
    static View AsView(const Tuple& t) {
        return std::apply([](const auto&... part) { return View{part...}; }, t);
    }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return AsView(a) < AsView(b);
    }
};

}  // namespace tw
