/*
 * Builds a test plug-in's path from its variant: 7 gives "music-7.so" in the build's plug-in
 * folder.
 */
#include "albums/MusicDiscFixture.h"

QString BuiltMusicPlugin(int variant)
{
    return QStringLiteral(LD_TEST_PLUGIN_DIR "/music-%1.so").arg(variant);
}
