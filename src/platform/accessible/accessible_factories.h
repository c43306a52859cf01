#pragma once

namespace tandrel {

// Our accessibility interfaces for Qt's stacked pages and drop-down lists.
class AccessibleFactories {
  public:
    // Safe to call more than once.
    static void install();
};

}  // namespace tandrel
