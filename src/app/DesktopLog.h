#pragma once
// The window's log: one short line per event on standard error, and the sound
// library's own complaints (an ALSA lib line for each configuration step it
// tries on a machine without a sound card) turned into debug lines of the log.

namespace tw {

/// "[12:34:56.789] warning: audio: ..." instead of the long default prefix.
void SetUpDesktopLog();

/// Gives ALSA's error handler to the log (debug level) when the ALSA library is
/// on the machine; does nothing otherwise. Call before the audio device opens.
void RouteAlsaMessagesToLog();

}  // namespace tw
