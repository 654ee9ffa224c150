// The larger sources of the artwork, registered by the programs that draw the scene larger.
#include "scene/QuestionScene.h"

void registerLargerArtwork()
{
    static const bool Registered = [] {
        Q_INIT_RESOURCE(artwork_larger);
        return true;
    }();
    Q_UNUSED(Registered);
}
