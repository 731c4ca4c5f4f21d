#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace kestrune {

// The picture of an image whose file was not in the asset folder when the image was made (the
// web page brings most pictures after its first frame): the image draws nothing meanwhile, and
// takes its sprite (at its pixel size, when `is_native_size`) once the resources report files
// come (Resources::Arrivals) and the file is among them.
class AwaitedSprite : public Component {
  public:
    AwaitedSprite(Element& element, std::string_view path, bool is_native_size);
    std::string_view Kind() const override { return "AwaitedSprite"; }

    void Update(float dt) override;
    bool IsWaiting() const { return _is_waiting; }

  private:
    std::string _path;
    bool _is_native_size;
    bool _is_waiting = true;
    std::uint32_t _arrivals_seen;
};

}  // namespace kestrune
