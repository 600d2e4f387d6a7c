// Linked into every libFuzzer target (cmake/fuzz.cmake wraps LLVMFuzzerTestOneInput with this file's
// function): libFuzzer checks an input's time when its SIGALRM arrives, but only on the thread that
// runs the inputs; a signal sent to the process lands on any thread that does not block it (the
// sanitizers', libFuzzer's memory watcher, a library's pool), where the check returns at once, and
// an input that ran far past the timeout went unreported. So the first input installs a handler in
// front of libFuzzer's (set by then) that sends the signal on to the inputs' thread.
#include <pthread.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>

extern "C" int __real_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

pthread_t inputs_thread;
struct sigaction fuzzer_alarm {};

void alarm_on_inputs_thread(int signal, siginfo_t* info, void* context) {
  if (!pthread_equal(pthread_self(), inputs_thread)) {
    pthread_kill(inputs_thread, SIGALRM);
    return;
  }
  if (fuzzer_alarm.sa_flags & SA_SIGINFO) {
    if (fuzzer_alarm.sa_sigaction) fuzzer_alarm.sa_sigaction(signal, info, context);
  } else if (fuzzer_alarm.sa_handler != SIG_DFL && fuzzer_alarm.sa_handler != SIG_IGN) {
    fuzzer_alarm.sa_handler(signal);
  }
}

void forward_alarms() {
  inputs_thread = pthread_self();
  struct sigaction forward {};
  forward.sa_sigaction = alarm_on_inputs_thread;
  forward.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&forward.sa_mask);
  sigaction(SIGALRM, &forward, &fuzzer_alarm);
}

}  // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool forwarding = (forward_alarms(), true);
  (void)forwarding;
  return __real_LLVMFuzzerTestOneInput(data, size);
}
