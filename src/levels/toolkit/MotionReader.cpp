/*
 * Screens the device's acceleration and answers whether the phone is tilted or shaken.
 * TiltedRight, TakeReference and Shaken all go through Read, so a refused reading answers no to
 * both questions and sets no reference. Shaken measures against the stored reference, so it stays
 * false until TakeReference has been called.
 */
#include "levels/toolkit/MotionReader.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace tw {

std::optional<Vec3> MotionReader::Read() {
    Engine* engine = Engine::Current();
    if (!engine) {
        return std::nullopt;
    }
    const Vec3 a = engine->input().acceleration();
    const Element* e = owner_ ? owner_->element() : nullptr;
    // Tested before the range: a comparison with NaN is false, so the range test alone would let
    // it through.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) {
        if (!reportedBadReading_) {
            reportedBadReading_ = true;
            spdlog::warn(
                "{}: the device gave an acceleration that is not a number ({}, {}, {}); "
                "such readings are skipped",
                e ? e->Name() : std::string("a level"), a.x, a.y, a.z);
        }
        return std::nullopt;
    }
    if (std::fabs(a.x) > range_ || std::fabs(a.y) > range_ || std::fabs(a.z) > range_) {
        if (!reportedOutOfRange_) {
            reportedOutOfRange_ = true;
            spdlog::warn(
                "{}: the device gave an acceleration of ({}, {}, {}) g, beyond the {} g a "
                "phone's sensor reads; such readings are skipped",
                e ? e->Name() : std::string("a level"), a.x, a.y, a.z, range_);
        }
        return std::nullopt;
    }
    return a;
}

bool MotionReader::TiltedRight() {
    const auto a = Read();
    return a && a->x >= kTilt;
}

void MotionReader::TakeReference() {
    if (reference_) {
        return;
    }
    reference_ = Read();
    wantReference_ = !reference_;
}

bool MotionReader::Shaken() {
    const auto a = Read();
    if (!a) {
        return false;
    }
    if (!reference_) {
        if (wantReference_) {
            // The reading that fills in a late reference is not itself judged as a shake.
            reference_ = a;
            wantReference_ = false;
        }
        return false;
    }
    // With a reference y of -1, a reading of -0.4 is a shake and -0.6 is not.
    return a->x > reference_->x + kShake || a->y > reference_->y + kShake;
}

}  // namespace tw
