#pragma once

#include <string>

namespace tandrel::standin {

// Small generated avatar pictures (a coloured disc with a lighter ring), as PNG bytes, so
// that image addresses in the seed data lead somewhere.
class PngAvatar {
  public:
    static std::string render(const std::string& seed, int size = 96);

  private:
    static std::string encode(const std::string& rgb, int width, int height);
};

}  // namespace tandrel::standin
