#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Opens a web page with the system's browser, for the links the player taps (a promoted game,
// the rating page). Only https pages with a host are opened (IsOpenableInBrowser); Open says
// whether the page was handed on. Main thread only.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool Open(std::string_view url) = 0;
};

// The desktop's browser, through SDL (which starts the desktop's opener with the address as its
// one argument, never through a shell).
class SystemUrlOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
};

// A run without a screen opens nothing: it keeps the pages it would have opened, in order, and
// writes each to the debug log.
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool Open(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return _opened; }

  private:
    std::vector<std::string> _opened;
};

}  // namespace kestrune
