/*
 * green_watch: tells from outside a program whether its window showed green
 * on the screen while it was mapped, however briefly.
 *
 *   green_watch <caption> <timeout-seconds>
 *
 * Prints "ready" once it watches the screen; start the program after that.
 * The first top-level window mapped with the caption is followed. Each time
 * the X server draws into it (a DAMAGE notification), the program that owns
 * it (_NET_WM_PID) is stopped with SIGSTOP, so that it cannot go on to close
 * the window while the pixel is read; the server is grabbed, the pixel at
 * (12, 110) of the window and the window's map state are read together, and
 * the program is continued. Exit 0 with "green while mapped", 1 when the
 * window was unmapped without having been green ("never green: r,g,b"), 2 on
 * a time-out or an X error.
 */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

enum { kPixelX = 12, kPixelY = 110 };

static xcb_connection_t* connection;
static xcb_window_t target;
static pid_t owner;

static xcb_atom_t atom(const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t result = reply != NULL ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return result;
}

/* The property's bytes, or NULL; *length gets their count. */
static void* property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, int* length) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), NULL);
  void* copy = NULL;
  *length = 0;
  if (reply != NULL && reply->format != 0) {
    *length = xcb_get_property_value_length(reply);
    copy = malloc((size_t)*length + 1);
    memcpy(copy, xcb_get_property_value(reply), (size_t)*length);
    ((char*)copy)[*length] = '\0';
  }
  free(reply);
  return copy;
}

static int hasCaption(xcb_window_t window, const char* caption) {
  int length = 0;
  char* name = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), &length);
  int same;
  if (name == NULL) name = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, &length);
  same = name != NULL && strcmp(name, caption) == 0;
  free(name);
  return same;
}

static pid_t ownerOf(xcb_window_t window) {
  int length = 0;
  uint32_t* pid = property(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, &length);
  pid_t result = pid != NULL && length >= 4 ? (pid_t)*pid : 0;
  free(pid);
  return result;
}

/* Reads the pixel and the map state at one moment of the server's; returns
   1 when the window is mapped and the pixel is green, and the colour seen. */
static int greenWhileMapped(unsigned* colour) {
  xcb_get_image_reply_t* image;
  xcb_get_window_attributes_reply_t* attributes;
  int viewable, green = 0;
  if (owner > 0) kill(owner, SIGSTOP);
  xcb_grab_server(connection);
  image = xcb_get_image_reply(
      connection,
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, target, kPixelX, kPixelY, 1, 1, 0xFFFFFFFF), NULL);
  attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, target), NULL);
  xcb_ungrab_server(connection);
  xcb_flush(connection);
  if (owner > 0) kill(owner, SIGCONT);
  viewable = attributes != NULL && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  if (image != NULL && xcb_get_image_data_length(image) >= 4) {
    uint32_t pixel;
    memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
    *colour = pixel & 0xFFFFFF;
    green = *colour == 0x008000;
  }
  free(image);
  free(attributes);
  return viewable && green;
}

int main(int argc, char** argv) {
  const char* caption;
  time_t until;
  unsigned colour = 0;
  const xcb_query_extension_reply_t* damage;
  xcb_screen_t* screen;
  uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_damage_damage_t damageId = 0;
  int seen = 0;

  if (argc != 3) {
    fprintf(stderr, "usage: green_watch <caption> <timeout-seconds>\n");
    return 2;
  }
  caption = argv[1];
  until = time(NULL) + atoi(argv[2]);
  connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) {
    fprintf(stderr, "green_watch: no X display\n");
    return 2;
  }
  damage = xcb_get_extension_data(connection, &xcb_damage_id);
  if (damage == NULL || !damage->present) {
    fprintf(stderr, "green_watch: the X server has no DAMAGE extension\n");
    return 2;
  }
  free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), NULL));
  screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  printf("ready\n");
  fflush(stdout);

  while (time(NULL) < until) {
    struct pollfd ready = {xcb_get_file_descriptor(connection), POLLIN, 0};
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event == NULL) {
      if (xcb_connection_has_error(connection)) return 2;
      poll(&ready, 1, 100);
      continue;
    }
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MAP_NOTIFY && target == 0) {
      const xcb_window_t window = ((xcb_map_notify_event_t*)event)->window;
      if (hasCaption(window, caption)) {
        target = window;
        owner = ownerOf(window);
        damageId = xcb_generate_id(connection);
        xcb_damage_create(connection, damageId, target, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection);
        seen = greenWhileMapped(&colour);
      }
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && target != 0) {
      xcb_damage_subtract(connection, damageId, XCB_NONE, XCB_NONE);
      seen = greenWhileMapped(&colour);
    } else if (target != 0 &&
               ((type == XCB_UNMAP_NOTIFY && ((xcb_unmap_notify_event_t*)event)->window == target) ||
                (type == XCB_DESTROY_NOTIFY && ((xcb_destroy_notify_event_t*)event)->window == target))) {
      printf("never green: %u,%u,%u\n", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
      return 1;
    }
    free(event);
    if (seen) break;
  }
  if (seen) {
    printf("green while mapped\n");
    return 0;
  }
  printf("time-out\n");
  return 2;
}
