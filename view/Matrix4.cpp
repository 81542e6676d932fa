/*
 * Multiplies matrices and builds the viewing and perspective ones, writing straight into the
 * column-major array. The two builders start from the identity that a new Matrix4 holds and set
 * only the elements that differ from it.
 */
#include "view/Matrix4.h"

#include <cmath>

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 product;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            product.m[4 * col + row] = sum;
        }
    }
    return product;
}

// `up` must not be parallel to the view direction: their cross product would be zero and leave
// `side` without a direction.
Matrix4 Matrix4::lookAt(const Vec3& eye, const Vec3& centre, const Vec3& up) {
    const Vec3 forward = (centre - eye).normalised();
    const Vec3 side = forward.cross(up).normalised();
    const Vec3 upright = side.cross(forward);
    const Vec3 rows[3] = {side, upright, forward * -1.0f};
    Matrix4 view;
    for (int row = 0; row < 3; ++row) {
        const Vec3& r = rows[row];
        view.m[row] = r.x;
        view.m[4 + row] = r.y;
        view.m[8 + row] = r.z;
        // The shift of the eye to the origin, seen through the rotation.
        view.m[12 + row] = -(r.x * eye.x + r.y * eye.y + r.z * eye.z);
    }
    return view;
}

Matrix4 Matrix4::perspective(double fieldOfViewDegrees, double aspect, double near, double far) {
    constexpr double pi = 3.14159265358979323846;
    const double halfAngle = fieldOfViewDegrees * 0.5 * pi / 180.0;
    const double cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    const double depth = far - near;
    Matrix4 projection;
    projection.m[0] = static_cast<float>(cotangent / aspect);
    projection.m[5] = static_cast<float>(cotangent);
    projection.m[10] = static_cast<float>(-(far + near) / depth);
    // w becomes -z, the distance in front of the eye. With near 1 and far 3, z = -1 gives -1 / 1 =
    // -1 and z = -3 gives 3 / 3 = 1.
    projection.m[11] = -1.0f;
    projection.m[14] = static_cast<float>(-2.0 * near * far / depth);
    projection.m[15] = 0.0f;
    return projection;
}
