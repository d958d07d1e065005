#pragma once
#include "foundation/Node.h"

/// Application-wide hook; it does nothing of its own yet.
class ApplicationManager : public Nimbrel::Node {
protected:
    void Awake() override {}
};
