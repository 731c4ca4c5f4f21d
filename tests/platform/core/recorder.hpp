/*
 * A component for tests that makes hook calls visible, either as "name:hook" lines in a log that
 * several recorders can share, or as counters for the frequent update hooks.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"

namespace kestrune::testing {

// Writes every hook it receives, prefixed with its element's name, into a shared log.
class Recorder : public Component {
  public:
    Recorder(Element& element, std::vector<std::string>& log) : Component(element), _log(log) {}
    std::string_view Kind() const override { return "Recorder"; }

    void OnEnable() override { Write("enable"); }
    void OnDisable() override { Write("disable"); }
    void Start() override { Write("start"); }
    void FixedUpdate(float) override {
        // Steps are counted in any case, but logged only on request, so that they do not crowd out
        // the other hooks.
        ++fixed_steps;
        if (is_logging_steps) Write("fixed");
    }
    void Update(float dt) override {
        ++updates;
        last_dt = dt;
        if (is_logging_steps) Write("update");
    }
    void OnDestroy() override { Write("destroy"); }

    int fixed_steps = 0;
    int updates = 0;
    float last_dt = 0;
    bool is_logging_steps = false;

  private:
    void Write(const char* what) { _log.push_back(GetElement().name + ":" + what); }
    // Held by reference, so the log must outlive the recorder, including its destroy hook.
    std::vector<std::string>& _log;
};

}  // namespace kestrune::testing
