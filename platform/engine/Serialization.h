#pragma once
// Reading and writing object trees as JSON documents (scenes, templates, copies).
//
// An object:
//   {"name": "Enemy", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [0,0,0], "rotation": [0,0,0] (Euler degrees), "scale": [1,1,1]},
//    "rect": {"anchorMin": [..], "anchorMax": [..], "pivot": [..], "anchoredPosition": [..],
//             "sizeDelta": [..]},                       (a rectangle transform instead)
//    "components": [{"type": "EnemyController", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ],
//    "template": "Path/Of/Template"}                    (optional: start from a template)
// A reference field: {"ref": "Root/Child"} for the object, plus "component": "Type" for one of
// its components; paths start at a root object of the same document. Copies write
// {"node": N} instead: the N-th object of the document in pre-order, so same-named siblings stay
// apart.
#include <string>
#include <vector>

#include "platform/engine/JsonMath.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Builds the objects of `objects` (a JSON array of object trees) into `scene` or under `parent`,
// then runs the created/enabled moments of those that are active. Returns the roots created.
// Problems in the data (unknown types, bad field values) are logged with `source` and skipped.
std::vector<GameObject*> BuildObjects(const Json& objects, Scene* scene, Transform* parent,
                                      const std::string& source);

// Writes a live subtree as a one-element object array, references inside it by their place in
// the subtree and references outside it by identity.
Json SaveSubtree(const GameObject& root);

// Reads a record's fields (a data asset or a plain record); false after logging when malformed.
bool ReadRecord(const TypeInfo* type, void* holder, const Json& json, const std::string& source);

}  // namespace Engine
