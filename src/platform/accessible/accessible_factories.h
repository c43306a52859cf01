#pragma once

namespace tandrel {

// Our accessibility interfaces for Qt's stacked pages, drop-down lists and tab strips.
class AccessibleFactories {
  public:
    // Safe to call more than once.
    static void install();
};

}  // namespace tandrel
