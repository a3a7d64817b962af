#pragma once
// What the main window shows, as plain state. The turn and the remarks write
// it and also read it (several steps test whether Text10 is visible); the
// window draws it into its widgets after every call.
#include <QString>

#include "common/one_based.h"
#include "common/paths.h"

namespace talven {

struct ScreenModel {
  // A picture is a file name relative to the persona directory, such as
  // "Person/face3c.gif"; an empty name is the empty picture.
  QString text10;  // the speech box
  bool text10_visible = true;
  bool image2_visible = false;  // the reply picture in place of the speech box
  QString image2_picture;
  QString image1_picture;                 // the person's face
  QString image10_picture;                // the persona's face
  OneBased<QString, 8> transcript_boxes;  // Text2..Text9
  QString text1;                          // the entry box
  bool text1_enabled = true;
  bool window_enabled = true;  // false while a child window is open

  // The speech box shows `text`; the reply picture gives way to it.
  void show_speech(const QString& text) {
    text10 = text;
    show_speech_box();
  }
  void show_speech_box() {
    text10_visible = true;
    image2_visible = false;
  }
  // A picture stands where the speech would be.
  void show_picture_alone(const QString& picture) {
    show_reply_picture();
    image2_picture = picture;
  }
  void show_reply_picture() {
    text10_visible = false;
    image2_visible = true;
  }
  void show_persona_face(int mood) { image10_picture = paths::persona_face(mood); }
  // The persona answers with its face alone.
  void show_persona_face_alone(int mood) {
    show_persona_face(mood);
    show_picture_alone(image10_picture);
  }
};

}  // namespace talven
