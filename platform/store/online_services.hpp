#pragma once

#include <functional>
#include <string>

namespace kestrune {

// The online-services core the store purchasing service waits for: initialised once with the
// name of an environment. On a desktop there is no such service to reach, so its back end is
// ready as soon as it is asked.
class OnlineServicesCore {
  public:
    enum class State { Uninitialized, Initializing, Initialized };
    struct Options {
        std::string environment = "production";
    };

    virtual ~OnlineServicesCore() = default;
    // `on_done` learns whether it is ready.
    virtual void Initialize(const Options& options, std::function<void(bool)> on_done) = 0;
    virtual State GetState() const = 0;
};

class DesktopServicesCore final : public OnlineServicesCore {
  public:
    void Initialize(const Options& options, std::function<void(bool)> on_done) override;
    State GetState() const override { return _state; }
    const std::string& Environment() const { return _environment; }

  private:
    State _state = State::Uninitialized;
    std::string _environment;
};

}  // namespace kestrune
