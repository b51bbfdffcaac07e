#pragma once

#include <pulse/pulseaudio.h>

// Every request that makes a libpulse operation goes through these functions, and they do
// nothing but hand over to libpulse. libpulse keeps freed operations and hands them out again,
// so an operation another client in the process (the multimedia engine) leaks can carry the
// allocation stack of a request of ours; the leak check's suppressions name this namespace.
// Our callbacks never run beneath these frames: libpulse calls them from the main loop.
// Thread: the caller's, the thread that owns the context.
namespace pulserequest {

pa_operation *sinkByName(pa_context *c, const char *name, pa_sink_info_cb_t cb, void *userdata);
pa_operation *sinkList(pa_context *c, pa_sink_info_cb_t cb, void *userdata);
pa_operation *sourceByName(pa_context *c, const char *name, pa_source_info_cb_t cb, void *userdata);
pa_operation *sourceList(pa_context *c, pa_source_info_cb_t cb, void *userdata);
pa_operation *serverInfo(pa_context *c, pa_server_info_cb_t cb, void *userdata);
pa_operation *subscribe(pa_context *c, pa_subscription_mask_t mask, pa_context_success_cb_t cb,
                        void *userdata);
pa_operation *cork(pa_stream *s, int corked, pa_stream_success_cb_t cb, void *userdata);

} // namespace pulserequest
