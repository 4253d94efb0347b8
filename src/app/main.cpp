#include "platform/core/runtime.h"

int main() {
    engine::Runtime runtime;
    runtime.RunFrames(1);
    return 0;
}
