// The process-wide product profile. It starts empty (texts empty, counts 0, switches off)
// and is filled by start-up.
#include "profile/Profile.h"

TProductProfile& Profile() {
    static TProductProfile profile;
    return profile;
}
