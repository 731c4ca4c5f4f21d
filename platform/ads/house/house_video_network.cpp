/*
 * Plays the game's own promotions as videos, loaded and shown by placement name. Initialize moves
 * the state through Starting to Started or Failed, and loads asked meanwhile wait in a list until
 * that is settled. A successful load marks its placement in _loaded, and Show uses the mark up
 * once the screens accept the video. Results reach the listeners through the queue, except the
 * completion, which the screens' close handler reports directly.
 */
#include "platform/ads/house/house_video_network.hpp"

#include <algorithm>
#include <utility>

namespace kestrune {
namespace {

// Accepts 1 to 16 ASCII digits: "1234567" passes, while "" and "12a" do not.
bool IsGameId(std::string_view id) {
    return !id.empty() && id.size() <= 16 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

HouseVideoNetwork::HouseVideoNetwork(Stage& stage, HouseAdScreens& screens, AdFill fill,
                                     std::vector<HousePlacement> placements, HouseAdTimes times)
    : _queue(stage),
      _screens(screens),
      _fill(fill),
      _placements(std::move(placements)),
      _times(times) {}

void HouseVideoNetwork::Initialize(std::string_view game_id, bool is_test_mode,
                                   VideoInitializationListener listener) {
    // A repeated call is dropped together with its listener, which hears nothing. After Failed, a
    // new attempt is allowed.
    if (_state == State::Starting || _state == State::Started) return;  // started once
    _state = State::Starting;
    _is_test_mode = is_test_mode;
    _queue.Post(_times.answer_seconds, [this, is_known = IsGameId(game_id),
                                        listener = std::move(listener)] {
        std::optional<AdError> error;
        if (_fill == AdFill::Fail) {
            error = AdError{AdErrorCode::NetworkError, "the house video network cannot be reached"};
        } else if (!is_known) {
            error = AdError{AdErrorCode::InvalidRequest, "a game id is a number"};
        }
        // Set before the listener runs, so a Load made from on_complete is answered directly and
        // does not join the waiting list.
        _state = error ? State::Failed : State::Started;
        if (error) {
            if (listener.on_failed) listener.on_failed(error->code, error->message);
        } else if (listener.on_complete) {
            listener.on_complete();
        }
        // Waiting loads are released after a failed start too, and then normally end in
        // NotInitialized. Each waits a further answer time: with the default 0.2 s, one asked
        // right after Initialize is answered after about 0.4 s.
        for (PendingLoad& load : std::exchange(_pending, {}))
            AnswerLoad(std::move(load.placement), std::move(load.listener));
    });
}

void HouseVideoNetwork::Load(std::string_view placement, VideoLoadListener listener) {
    if (_state == State::Starting) {
        _pending.push_back({std::string(placement), std::move(listener)});
        return;
    }
    AnswerLoad(std::string(placement), std::move(listener));
}

void HouseVideoNetwork::AnswerLoad(std::string placement, VideoLoadListener listener) {
    _queue.Post(_times.answer_seconds, [this, placement = std::move(placement),
                                        listener = std::move(listener)] {
        std::optional<AdError> error;
        // The state is read when the answer runs, so a load asked before Initialize can succeed if
        // the start finishes first.
        if (_state != State::Started) {
            error = AdError{AdErrorCode::NotInitialized, "the video network has not started"};
        } else if (Find(placement) == nullptr) {
            error = AdError{AdErrorCode::InvalidRequest, "no such placement: " + placement};
        } else if (_fill == AdFill::Fail) {
            error = AdError{AdErrorCode::NetworkError, "the house video network cannot be reached"};
        } else if (_fill == AdFill::NoFill) {
            error = AdError{AdErrorCode::NoFill, "no house video to show"};
        }
        if (error) {
            if (listener.on_failed) listener.on_failed(placement, *error);
            return;
        }
        // Marked before the listener is told, so on_loaded may call Show at once. Loading twice
        // still gives a single show.
        _loaded[placement] = true;
        if (listener.on_loaded) listener.on_loaded(placement);
    });
}

void HouseVideoNetwork::Show(std::string_view placement, VideoShowListener listener) {
    const std::string id(placement);
    // Used only within Show, so it can refer to locals; the queued entry owns its id, handler and
    // error because it runs after they may be gone.
    auto fail = [this, &id, &listener](AdErrorCode code, std::string message) {
        _queue.Post(0, [id, on_failure = std::move(listener.on_failure),
                        error = AdError{code, std::move(message)}] {
            if (on_failure) on_failure(id, error);
        });
    };
    const HousePlacement* known = Find(id);
    if (_state != State::Started) return fail(AdErrorCode::NotInitialized, "not started");
    if (known == nullptr) return fail(AdErrorCode::InvalidRequest, "no such placement: " + id);
    if (!IsLoaded(id)) return fail(AdErrorCode::NotReady, "the placement is not loaded");

    // A rewarded video can be closed from the start, at the price of Skipped; an interstitial one
    // only after its close time, by default 5 of 15 seconds.
    const bool is_rewarded = known->kind == HousePlacement::Kind::Rewarded;
    const FullScreenAdPlan plan{
        .kind = FullScreenAdKind::Video,
        .close_after_seconds = is_rewarded ? 0 : _times.interstitial_close_seconds,
        .video_seconds = _times.video_seconds,
        .is_rewarded = is_rewarded};
    FullScreenAdHandlers handlers;
    handlers.on_closed = [id, on_complete = listener.on_complete](bool is_watched) {
        if (on_complete) {
            on_complete(id, is_watched ? VideoCompletion::Completed : VideoCompletion::Skipped);
        }
    };
    // A refusal leaves the placement loaded, so it can be shown later without another load.
    if (!_screens.ShowFullScreenAd(plan, std::move(handlers))) {
        return fail(AdErrorCode::AlreadyShowing, "another ad is on screen");
    }
    _loaded[id] = false;  // used up
    _queue.Post(0, [id, on_start = std::move(listener.on_start)] {
        if (on_start) on_start(id);
    });
}

// A placement without an entry and one already used up both count as not loaded.
bool HouseVideoNetwork::IsLoaded(std::string_view placement) const {
    const auto found = _loaded.find(placement);
    return found != _loaded.end() && found->second;
}

// The pointer stays valid while the network lives, as _placements does not change after
// construction. With duplicate ids the first one wins.
const HousePlacement* HouseVideoNetwork::Find(std::string_view placement) const {
    for (const HousePlacement& known : _placements) {
        if (known.id == placement) return &known;
    }
    return nullptr;
}

}  // namespace kestrune
