/* Loaded into a program with LD_PRELOAD, it counts the frames the program shows
 * (SDL_RenderPresent), notes when the first one was
 * shown, and at exit writes to the file KAVELI_PROBE_OUT names:
 *   first_frame_ms FRAMES cpu_ms peak_rss_kb
 * (time from the program's start to its first shown frame, frames shown, CPU
 * time of the whole process, its peak resident memory). For the window
 * benchmarks in bench/README.md; it changes nothing the program does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

static double start_ms, first_ms = -1;
static long frames;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

__attribute__((constructor)) static void probe_start(void) { start_ms = now_ms(); }

static void shown(void) {
  if (first_ms < 0) first_ms = now_ms() - start_ms;
  ++frames;
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  shown();
}

static long peak_rss_kb(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  if (f) fclose(f);
  return kb;
}

__attribute__((destructor)) static void probe_end(void) {
  const char* path = getenv("KAVELI_PROBE_OUT");
  if (!path) return;
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  double cpu = u.ru_utime.tv_sec * 1e3 + u.ru_utime.tv_usec / 1e3 + u.ru_stime.tv_sec * 1e3 + u.ru_stime.tv_usec / 1e3;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%.1f %ld %.1f %ld\n", first_ms, frames, cpu, peak_rss_kb());
  fclose(f);
}
