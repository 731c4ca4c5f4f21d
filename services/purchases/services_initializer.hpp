#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/store/online_services.hpp"

namespace kestrune {

// Starts the online-services core on its first frame, in its environment, and says when the
// core is ready; the purchases wait for it. Without a core it is never ready.
class ServicesInitializer final : public Component {
  public:
    ServicesInitializer(Element& element, OnlineServicesCore* core);
    std::string_view Kind() const override { return "ServicesInitializer"; }

    void Start() override;
    bool IsInitialized() const;

    std::string environment = "production";

  private:
    OnlineServicesCore* _core;
};

}  // namespace kestrune
