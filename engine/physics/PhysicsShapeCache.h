#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PlistValue;

// Named physics shapes read from property-list files, ready to be put on Box2D bodies.
//
// File format (an XML plist):
//
//   <dict>
//     <key>metadata</key><dict>
//       <key>format</key><integer>1</integer>
//       <key>ptm_ratio</key><real>960</real>     points per metre; coordinates below are points
//     </dict>
//     <key>bodies</key><dict>
//       <key>ShapeName</key><dict>
//         <key>anchorpoint</key><string>{0.5,0.5}</string>   fraction of the picture's size
//         <key>fixtures</key><array>
//           <dict>
//             <key>density</key><real>1</real>
//             <key>friction</key><real>0.2</real>
//             <key>restitution</key><real>0.1</real>
//             <key>isSensor</key><false/>                       optional
//             <key>filter_categoryBits</key><integer>1</integer>  optional (also maskBits,
//             <key>filter_groupIndex</key><integer>0</integer>      groupIndex)
//             <key>fixture_type</key><string>CIRCLE</string>    CIRCLE or POLYGON
//             <key>circle</key><dict><key>x</key>..<key>y</key>..<key>radius</key>..</dict>
//             <key>polygons</key><array><array><string>{x,y}</string>...</array>...</array>
//           </dict>
//         </array>
//       </dict>
//     </dict>
//   </dict>
//
// Points are relative to the body's origin, which sits at the anchor point of the picture,
// with y upwards. Each polygon must be convex with 3 to 8 corners; a degenerate polygon or a
// circle without a positive radius is skipped rather than handed to Box2D.
class PhysicsShapeCache {
  public:
    struct Polygon {
        std::vector<Vec2> points;  // metres
    };
    struct Fixture {
        float density = 0;
        float friction = 0.2f;
        float restitution = 0;
        bool isSensor = false;
        std::uint16_t categoryBits = 0x0001;
        std::uint16_t maskBits = 0xFFFF;
        std::int16_t groupIndex = 0;
        bool isCircle = false;
        Vec2 center;       // circle centre, metres
        float radius = 0;  // circle radius, metres
        std::vector<Polygon> polygons;
    };
    struct Shape {
        Vec2 anchorPoint{0.5f, 0.5f};
        std::vector<Fixture> fixtures;
    };

    static PhysicsShapeCache* getInstance();

    // Reads a file found through FileUtils (or an absolute path). Shapes already cached under
    // the same names are replaced. False when the file is missing or not a shape file.
    bool addShapesWithFile(const std::string& plist);
    // The same from the text of a file.
    bool addShapesWithData(std::string_view plistText);

    bool hasShape(const std::string& name) const;
    const Shape* getShape(const std::string& name) const;

    // Creates one Box2D fixture per circle and per polygon of the named shape. False (and
    // nothing added) when the shape is unknown.
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    // Destroys every fixture of the body, then adds the named shape's.
    bool setBodyShape(b2Body* body, const std::string& name) const;

    // The shape's anchor point; (0.5, 0.5) for an unknown name.
    Vec2 anchorPointForShape(const std::string& name) const;

    void removeShapesWithFile(const std::string& plist);
    void removeAllShapes();

  private:
    bool load(const PlistValue& root, const std::string& source);

    std::unordered_map<std::string, Shape> shapes_;
    std::unordered_map<std::string, std::vector<std::string>> namesByFile_;
};

}  // namespace engine
