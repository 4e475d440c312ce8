#pragma once
#include <string>
#include <vector>

class CourseEntity;
namespace engine {
class GameObject;
}

namespace scenes {

// The ride's track content: for each course, the section templates its data
// names ("Prefabs/Courses/" + id + "/" + name): a sky background, a start
// section, the track sections of layer 01 (ground with obstacles, floating
// platforms, rests) and the scenery of the far layers 02 and 03 and of the
// foreground layer 00, drawn with the generated stand-in art.
void RegisterCourseSectionTemplates();

// The track's scene containers for `controller`: the parallax container with
// its four layer containers, and the background container riding with the
// camera marker `follow` (the background keeps still on screen).
void BuildCourseTrack(CourseEntity& controller, engine::GameObject* follow);

// The width of every section; wide enough that the sections each layer is
// topped up to reach past the right screen edge just before a shift back.
inline constexpr float kCourseSectionWidth = 30.f;

}  // namespace scenes
