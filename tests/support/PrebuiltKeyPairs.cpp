/*
 * Hands out RSA key pairs from a fixed table of private keys, so a caller gets a pair by decoding
 * one instead of waiting for a search for primes. LocalKeloFixture installs next() as the
 * Keychain's key pair source when it is built and takes it out again when it is destroyed. A
 * request for kBits bits goes from a shared counter to a table entry, from Base64 to DER, from DER
 * to a private key, and from there to the public half. A request for another size is generated on
 * the spot and leaves both the table and the counter alone.
 */
#include "tests/support/PrebuiltKeyPairs.h"

#include <array>
#include <atomic>
#include <string_view>

#include "platform/foundation/Base64.h"

namespace testsupport {
namespace {

namespace sec = platform::security;

// Each a private key's external representation (PKCS #1 DER), in Base64.
constexpr std::array<std::string_view, 8> kPrivateKeys = {
    "MIIEkkIIMLSY/oNjcYyGDKW2G9ZRohMEEoP+DOzr/vm62ec3u2XQu1Vl5pkqr9QFA4ey4CMlIcWZrymlwHYQPdWa"
    "nFeitBgfIZ2hRcLoMAeMgFmGq/k4dptLv7RdWvdGcfCzynceHYHnUC6vNch7W7bgPdJg9VRK21XI2ZbiLv4jSVEX"
    "K2kQB/qGF5GhWWynlrDGgRo2ApRPmQ8NZgpS/Ox9+JCL2HezNQQrLoZqYXnN9BUVoWIwX8IwvdQF09rPd5oRLL9u"
    "5dTBoeF8hMqwMyDLoAY7/VTSJzOiJVoUsG8v4JZqrfcNAJjwKHEaT+bwjRHczhdTy4cEwg/ZXqQzgz+7I819lEv3"
    "AgMBAAECgf0OD0d2zmeWBLsyrx9dzROnfY14w3mWfhZG2r0Oo6rNe48nxAVoDPxojwFEdUoeG2h4D02EcI4CuTkb"
    "qcyGaIdmpR6xm6pEoTDL1t/pKw1ejxwq0izIjxLkFtsiiFgKE8CLj+59LPJST05v9Gl1fBP1gPbe8/7odmBfh55D"
    "UiYXZ8nKxUVEFALcesk1DpNhMvpGawUvxVE+UF1ET0ln/UGaJTA31qJH+sup/HACa9grsnUqlyZmb5JmFgqnFkZ8"
    "ZEKgk5cFLqPaask+2jZuhjlkyww3/Z7r+ZuGLgfi1yKEJIUnWkNwzQ9Nwm2f2Gr0QvTHJ7unr/5arIr2LBShAn8N"
    "nt4xYJJWDWgIWMfR7t2uFgU9Uw87lsRJFAumRIlhVUJfDHVlx/jqg8idCg95qOjt5HUuju5EKQkYmKua+jtms2UK"
    "Ar+78iehJBh/6H5OAQFx5bGrIARRC8IxPJDkMFA6gXyEPX8n+2dKkvfuQdCRLggsfQuxOfnZ+ckIgN9NAn8Mcdzy"
    "jyxiznef8KwQcwKOYAaLcfCZcoq+VG7TR48JacKUPjYUSejvoduZLMxEwUaKHnaG0ZezhqmR5NriwhUt+COvD1eV"
    "/RwnWIe/TyxhROejgzyE+uZeVeN+IE0QjzsuQbzVZJfc48rWt6qvqTpH+VN9k0nLxMACLnYbdH5TAn8Ih8gW2qmr"
    "tUfDen7jDxvNTMNJTfzLUDhsoF5Parszt2cTCkV4Uk6l6ZU6LTPV+SCw5RUy7JdzHtQwkGVhcXjEcHRGWcRlXFrP"
    "hEDH0v9PsTeLctTcHPg3HgsoNQt1roCAs9odJDq/+qcNQJCAqr2KP28lFce93laJ2vO6HKQ9An8KHAloRmTBU4ac"
    "OFAfAL8H1/wZFZNlpEYPfdmV6yDIfdDiynL2ImCHIo6ZLWo3RGdAVqTkuqko3vEroqUp5o58DIM4eBcnsjlHwURt"
    "ZizgS7B9BWSJhqTT56Pp1uWj2SczWZXEKHaxq58gtI2FK807oNBxR9CAJzHv07yAay8fAn8MRgL2Nd8IUsCLfy3f"
    "66kQyziuNwxORipdNZSXDgH2rwFt9xl/Wg1zwOdkBXPM3+pwxzm572h5vllCUKfuRdsEBZG5zcES49d21aI6QNou"
    "/vfpJDzKA9SBWAqBq+qq1S3vRHyUtUYlvmL1XHZgq88v50u6Bbs9O5ABQLJ4BUU0",
    "MIIEjVDGVTXL/tJTaxy8O9C8qgKPdZicun5hz8E337DDr7mWDlzLKNYSUL+sine9/BD+Lwus+3a4hlgPabE0vEFs"
    "x/yqJ338vkDTlKYWh1qa92Wn232GRle2jkBWnnznaPL+TYLS1ieO7y+d2qs+6dWLpjyDoQpx3t48v5gBbBR1LafD"
    "EPdaJMsj2KN5k4PackaWoBcQ0Go8n8s06h3Y5Bew4amRIJ63MKqRxC/DL+9puCjam3Kk6QxedmtQE9o8yXUOJT2u"
    "LsSpiCkqEqwi+UKy+iVBESGPIwzuMHEhEHxL+VYrxulBHFhjUqFd7GvWeICoE8EMyMA9by0eGbhmnJ5zhPkBPDmh"
    "AgMBAAECgf13t2CDO1//cC+wrbaFNHRsrxczysf4umyMNU39Fl87mj9CAvcIG7qozA57wpdZ4Nop+Vo5Y8vf7YHq"
    "zdOv4Bq2vlh+1aBykouFbGAtqU+//U/SKYO9yLvBdBQcyCSgBw1zY8objQNjV/eIVxrYHytgFy6C4XBt3T3MtIwS"
    "+KDdrRDxwM25/+7kvsAS2G3E0Ut9Fv7LRr1TwTFDhh4+6K1bf7fMbT0yr87SgRzc04zCcBJ9YB6slK6w4+cxukJ1"
    "KezOR+EWgY7HIxYkTKanw1t3VPuEZUIq3tK0GApWkTY5y/odOus9EHgtHjyM5mIkqmgpcqG5JeFjg3cOI7ThAn8P"
    "fRqBxQQjpAGTsXlKt97kOc3EtM7quiO0Lr78PihcxwlKbDtd/c4fOEHis14L75nVrbvVvt72apZ9cDecbTwtYx+R"
    "Xft1z7GBxSCNHqvuGcooQGxC7rRMhJI/XP3A95BKdnFXJH9Oz3gKJ9jNtAnnaxtu7UH0ipI9oQNHAupHAn8NiFqi"
    "cW+4BoIJ5Y5HfNQFu/D5kw8etfVWfgeaCCWsKRg/+jWjlqA5gSZ5TVuS5gN7SqYVsp8pWZg4tiwOWpcY3bvLOmlz"
    "pDJQ33dwd6oRdOm8zCmuCMmVapr6gsUoFkABpZzJaeyxtXjnTUi85lKS/UBv6CjkXiKwFckSLsjXAn8MJrKf8kfA"
    "Ck/uZcJpev0TgcHLu6nFfsi5+B5/V+hkeQXx7B1bLN4DoigWSW/T32KJv6XoF7lmCtMLj/kg8JXQab5/VgMMNyfk"
    "ThmufMyXnIX7tCb7D7hFe5Acw8CUHeSGdouOuSRjWOKs3Pv6zW8jreS0zs/6oKgAT4x5rnDLAn4Jdk3pR2fWRLao"
    "NNpHIgEeAUt9NlZcIt5om7a0/P1aY2GRWmInACsICkXcizp8fFfy3T9D7KFdSEgnXzluz+jWejPU5gLV2PlVkurw"
    "uLsxeY31dMuv5HUPBHtYrhcs8GHQxPvb2TSnDTx8fo1dh641GN71YF83TpryhEkTbaMCfwl7lEbFXkp40rnjxuHc"
    "ENR6yVLlokCLMAdvZXeeoE+iIvFimjNZnoUKgyDcdwneQqyi19Q3ZPOYMLn8ao7zrImU3MKyUnQoHGvu2QNK2WTS"
    "8UwMGGAoY0G4ijfAr7kbwN0cX/pGGh7kStScdIJ5mFYkvStsgWuJyvl+SeKsLSk=",
    "MIIEpsSAVDKI/vRX/rx1kYalgtPpe744cJ0eDcm+PBFaIOrhHjdLAcaIq84vHHz5pzR2xB9nfG0Y6iWDW1ygr2g9"
    "vtw3NNnLhs2MzGCkS9an64hxk48HTApFs8EM7WfjWIs5WKHpY0V+NkrStM5OlPIbcdi3LDxUjuRQIzmQx+tdZIbZ"
    "0q6Lv+s5HQwqNjvtF/WI7LYMHXLGqGTg5UK7dRx5N3pi2dmymA7+boG4gABfCxA1RXTSS/LAV/jgwGhQkjmykd8B"
    "mk+MIsWYfWJUcPYciMvN6lrjiGphnqQUD/w1xe2Z5RSkH8o2PPtj2sD5b5CUZdzDxwYReukok9NaFElxcLwAOYzj"
    "AgMBAAECgf0nB1sSRRPfwcdP0iGyWWml3KdKGkw3Hh7/F87BCz0MYs01qMBzo/lrQth1oSEA1/H/UgJbJQiTtvAn"
    "/p9CkyZuWSMnO7wbMAhqIZ/WQhwOAcCAdfLH29jy2KxYQyUvUOA+PE9MobzyDppYMkTp9b4pudSqo+ZXYlAoEGxH"
    "dmrAXU6o6/Z/MqdQukykIO79I23vDdTz1VJ1jhIf8iUusQiZH7NZ8f5joAJTE1QjbYDi3xKu69JhZzLl4sgXXqHo"
    "NRrwLhO2ztnRwp5Jfqu7F7r6bSEz/1ac0/QLf13vqipP/gb9HT2epIMPcrcwew3sxCNKW9nJj2HyR88cQB7RAn8O"
    "SvzA8m9bU7ibUyBJdlK2nGwk9N/YjpPIpTkyzOWI4KccfbxaA5FrgfZKdlD59i+CloD+yJnQfAdVpDrhhS4qRn2u"
    "nhJKQrG/CN4ckxa66RAS4mPZ0gDq4Ex1QKlJ23qz8MPXdYGOOTRNwjJCtfQfAlSso3Kq8CtvGv1pC5q5An8OId+8"
    "gNgW6JjNyYK1N7Cwb1/Eaha3wNMRelha9upSJRLjxi+ITokUHcYEfa8UhsLEyCDkSFzhNvYd0bkGp+p6UnFUxrYi"
    "goQn4IV5mu0H5y4chAQz18FZXEgulJTGe6naUB5/We6Ta4kYsSheDAcs6lDzjnJTIgZShJ5NxOZ7An8CglWGxciY"
    "vsTMt7YWT2hL2H//qOFXEgiNk7vL2D5/XfjYPpZ/MtsnhWQoREcI6pgCk8tHbw3ZlLxw42jWyFuHXmKX8fYCBV1Q"
    "zQy49XVrEJkax5WB2qUAlqm1d8mARsBusFihDWbWAeLVt769CVY2z2DwAa2SpqDpW1KbS0c5An8GXhrqW3+B6vGW"
    "n3omXt5c0QHshQSRbO9tS5vt+J0hwBSfzpdyKji3eKbVNTAi5olxkt7HHRfEXjhMvUdKCXSsAuOPmC1OpVIYiaB6"
    "Z2Tvj6mGLbGbDlbPBbZ8TnQubl/cvwbOyN2nTOer2X7fyTmeckFhTEiUzprcqWaOke5rAn8IsvE2OCEqLf++exrf"
    "7wMpFzDFfhbc3KDKz92ClEZmBrMkd/6nGJ4WzAGcqTsT06w6CRFG0K0j5KowTHc5yHhdVMS+pmwJbX/acZShbL1X"
    "lQNdVfespvOxNDIc8datY/52M0YWsPIjOVe8dz5eAYrcp6VVe7dUk5ekVJOfVziS",
    "MIIEidQXCPBX/fIfTZrEyrrM/I93eIeMQITHZh9ZJIZgWSmKAOBluolQxafFakYHFcBmj1/sEyHAumAt8iAGVqJs"
    "IHW+cfUuLm/a0dRvU3JEc0NOF4qBZBw5L/pq09K8D1+Imw7CsMus8lhQBpx0F8dLa1ApHSf8oHXdr1XVo5MwjWTS"
    "igjd8q0A3PbsynosWaFne6+qWWee/KQ2fwZzjI+vINrMMYFto6BC8FUEEuDQTC0ERMoVvDRu+kLjtiBo7S6E6+XC"
    "Ey9UEu1nVz6YsFRSQKdqDzLXPfxR3ePDDoaJVZhGTXYjwEhhOY9cxFpDtAEebKhZpBY0+R+XBUQha3X+x60qF2DF"
    "AgMBAAECgf0PnwCu8sYDdG7pXw5rXyb71dDNhItHcJ0YQM8oc9ToLYJr2k2+iq8ZhOR6OU5o6KCmTg+taR99/hXH"
    "d0H+KIz7FlqSJ46TeHV1+vlj9aB19ATnlFHtnDbd5ea3jqwATlYd6Rj8nt8FUVikSsQQX0VoeXTSOVeRxZ0bnU7a"
    "KL40g85mI3FYLgA3V/VqBcDUxKrIbYvwIZ7AQC7+Kp7IVrMShNKpwOWmlQldqoCE2mpWsvF21nBiwgT8PNcYirZY"
    "vQ53LZAxo8clpOw/MuwaP3Ii1vhXtb/qm+kZRtn9EJCmZ2OFRhekH71Pme9Ry7TGIC0jyXwfDQyH0ZU5HFzRAn8P"
    "692004OieM1pr/VIndnkJg92axAurl3zLZsv85m8yWxblc8F0MkKj/HTGi2dRGXtCyMR5H6lI5B9PbOIML1azTe0"
    "hBwkjBTbAccvIzwSN6vsHLnCWGZFPQsM4Z27yZ8UAl7rY2EyB7sed6Lr27Uh355amsZP9xJjojRKt7LrAn8N92Lz"
    "zZ9fbu3wcPDDa1NRG44EV1VelNwAEYn9IAxyfmDDjPIqixQFMlYtK5oPUycwdXQ9B0bz6v5ux5auVGI2eD4GrHgg"
    "vMfzIIWzS2tAC6FztIgoaE0sh42aZaiXaxyR8JOab5n5dtBg+Ny96Aqs9Uq/DNwXrD0Ud7U4QG8PAn8K1hEOqss0"
    "AJ5mKWF7bBxJ4PGzOklITFsbUNYHu/fN+xWp+/tsTN8YNkJz2KRlHpF01Zin6+magessopsXvXyTWYtpbGUvJrxn"
    "Fv23gna3O3bi++YedUYeJ97mhIRztFV2K+rosLoNcB+WK/0SJHZSuL0xk5gYAuRcNaD7na3DAn8LTjW4u7uGKirM"
    "FvCekDOKlW6ZzwRZItEP8SKtV5Mb33d+9IpXq+uR5VRjDkeQnjQ8AugMOubRrmk1zbUI+1/hTeaPym8XuRl2kt4H"
    "7EYuOvv/yKTraLsID9atpBscL2WaMY+aVTrj+KznwqwVwk9aANn323YSZ6et+NUmauo7An8FH/FVDYPQIyvO/N+0"
    "SrqcF7XvRBOCZOnh4g/hk8WZ5SMoZXh4FJjlA2R0IwDN/93Ty/WezEU5SiZRb8fklCwIjUY8kJ47cgVYpR4q9ca5"
    "LQa7Z6DgrNFMy4WFChI61lq23LiFehBi2Bksts2RT9w2Nmjsq5QsbEgYZaK98oSF",
    "MIIEnzYXMIHM/nN3fDUqv2ufLqhzNmOSYDwxksLaRijcJJjyZW+pd/RApOnhxgcf0/JAjC041BJ0gtJq7o4b2BDg"
    "BmV0E1EikHjB6WUcfsPyTho/4NGpzWznEGvG2laHb/WskQMXvw3opFcTtk8zneEA8jJA0O2zaZPsefkenoDrvnEh"
    "xfJ6ZVZUX8b9x6D+Ae9qvqVqDT/ab9TVpfXs/Zbw9ZrhaX+mJAUrANQiQgT5b5034ZsMFEEN+Ppen7g3gtJxv5mX"
    "WnJ7uPf+fPLr8vSdTi1XNDhDQt0SdQFaqJ6rk1YgJUFyxYMZ2latTDcIwoTAEHqXmwTAv7LiakNqmCecFrTzMJs3"
    "AgMBAAECgf0SypeYyMK9rAaUuYn4YwuNFX/jSLJo5Q8401bzUaFrS4Vr4B9O8m1+3EzKMZH2kuYZ/Cm8qEIip3ss"
    "oU8x21BCSVog1hV2mVh5S5lw2FoRDI4+ez43nEOGalvLTo7HNf8dJgTZuGsVIpfWHLMrBUWp4R9tbC6sVgHGtBkp"
    "OSvYspWLxblpl1jarO9/HqduFTV9r4Sg3PMtw7HjXGec7IaBYMt0GIry//q2LhQvBqIE4HV5LmN5ekqPDzryUtQx"
    "taRezZHmvIHEnoK5jPoDXmJqbVtZijTHzk+eqk+CTLaNiX06jA7LyoNWb/CV4vMUmN6Gigonu0u7XtlH3VXpAn8P"
    "Dsz4jjfBwBVJgqZFoYkcF6KW7KGV3UdyINtDU5abwFHm0P62ktl1BfDp+jkzq2K2VG+gOXY38629J1QAk6G62RD1"
    "HbcmmbfjfXnabze1NLso9gWrkP6QGZQ2VZF4vYtteddQW4tszXw+9Z705SDdQL+4JEfhMqhCKzKK3uT7An8MP8Cc"
    "ZAnom3mqANSe1iBOIrBtiZVZ8PVUUPJqqN7n9E3vmJYps0VMtOiH/3I2d1I58uWMSyoKYVMy+TJSHgU4lIWYnVtG"
    "bPaYmgOnuPENVKYn7FbI/TwdWc2vTmV1Iln4D0NIL9erFv9/Bh1ldck4k1ej3jTTh6Qh9XP2zrX1An8CLhJeqbhI"
    "xJZQXinUSt6ewo03bGq4V6DQVRFpXeCgC+fPktJNfFUfLA0E0sUVReq0muTOPYNv9kdg6yCuNLFla6eY1QR/AiIt"
    "PS03AoL+KPQvqe6IOCWilxFuDFVTNZ3J66nQaHB3AAjM1KJ+se1gGs+myRne8IaLjdVzZXGhAn8I80y6+h6DaZgt"
    "MQ4sQiq47YAdijsnzXp2ce+xIFRBCbMpMEYJkoVA17BSL8Y1JltfHK2/Je1CSHuS86RhfK4z+dLlAZaAj35hY6jo"
    "FauOIhyHb5q6otAaYlR5lL9uJ/u11vFC/jKJQfTPzJgOW1L9lCymAOh46NR2O/TQk5tBAn8E27/Nb3n6OxYGY51C"
    "pquXMguVBX1gRgYryeRvN545hGadS6RqITGv9ilnePOcvHijJlLqQKhQ4kFqp5cDFvJ97VXbKDfkgOsVmLziytVE"
    "tNmmbpLgUd5pRLBbJr8Tt/4uBFupP632Xx5xcDzi3LUreuCKD258hTQOvLuPt57h",
    "MIIEqfSUVCPN/yIonnfxNy9MSqRhCWRW1w2F6cEenXx5hqb0ICHO+wuhWcG2QPPxQCpXTU+AxuVvpo1BT+XjXUOK"
    "y+X5g5UBN9ypELVPVOoX9Q3CASLVFPgjAB67sDsIfAefWU0o3hoNVKIC+tJrJrEKeZDznx2XsxPTaBeFO3Bfncp2"
    "lF8BfGU1j2BPGsCc18j9I//RCaKMGpHBSFBVwt1dD6nkWQpB0J1MRkS//zzF8sWBlpNaL8yiGDYvbxa7hLl/MVhC"
    "DK3fTOEMUBdiNabk1p7awsb3o9NVzgIAxUvG9tNKcSCj3XM6wkdtCC/FUh+Kvr6On/8Hh/kRLOJf+l6PPDTsK4Q1"
    "AgMBAAECgf4AtFgBMu7L1uRFhwZlkOs7VqIA5XPKaRalIUFXv1UEdayZVSN+trCfXXHmvXqmA2teM5lrZ3wdyrVd"
    "TJwoQ4g+lccyvdsmeN5Y/vIMjAjvPQCfZ0M8giarS3EgMUqMvrBAvlI1JAOQezC/8rmwONLZ+3vfxcjRuRAbnBk9"
    "DY2mEya030TM5jAM9nYBg/diXjeKnl76koxGQaegGd7EXxm6+bApm3x0mnz3tn+VKofNxry6eCIRXSU+my3AHQZQ"
    "HCajwnZMYzOAJqE2FxKzp/Rt8XJZE5oPzmt/GiPkbzPLxeutPJHD0GLER8vUAkXm3O8JEFXPc3at58rQZbNY9QJ/"
    "D3zBO9Q/Ua+dBJcecQyOKzIUjHRpDjiVpFCMn9szEXxXz0VBZnR0tXGZ0joKr3ycFvcvHhTJ4BKVTveI2A+BEXZp"
    "lDNm2rpJmd9euy/vdWTVV4eLXk10p3vssoVQXbXrIe9pqXlILr7w3+KdzIUftRx9vawdUYLpR1XfebQiTwJ/D0pO"
    "6Dkh7s/0gHpAYcjIAgJsPVlri/f6VW6KxZzqr28CWylHxi/goh9tzV7X+6smlHYhCttDt0w6ZTU5KEW50myrJ6f/"
    "XIQH5bRmGmOdO72YUbRFMKmLbL+14ksmoKlv7hHxiRIcZu1uWQoYohbi5dYxfD6MdIUv2bzb0UOkOwJ/BsStqhjy"
    "5x8JTvVAD4W+J/CF/G/vbZCbDSlKm53vLogZ0/JfR4hDbPxNjgthmhmqGXtDMzFAnFVivRT+z/XOoTQPpf3kyFg7"
    "TCzLOKEVVEeR2OPaq4bMIVnOMqKCYcHcFYOMuMzRF+TIXf+qmLPhDIR8C0VJttKwYkWMGaL4jwJ/DWlE+sUZ8Uiv"
    "kX0pOVuNqs2LOOhUv4k7JnH2AEyZQFUjAOidTsUxx6G/gpH86X5+MVvHsakOpRiUY68iOiOmUF4GZZsiDXi1IJJx"
    "uBXFlN/AWXG/+mXLqBAjLaBy+hqD1ZIhg/PBu7nnvutvHcTrMWMFNo/6TD2B8f6H4+3rfwJ/CPwvVUf/M1S+1sxJ"
    "ohnrIoq2u6bEjSEM5nPaR+eOJziDZvadbcUwda10jP971jqHdF5REC9qOBNQKI+TWL0Zq9vLmZZwEaIeu8vYVy7Y"
    "6oglsgJB43nFPVCRk6GKiJsZzWmtJW+0pHOw1M+o5MCdvZU66axxY+bUU9kDubcZAQ==",
    "MIIEccHMLBRL/mWGJEFtuO1vqIlCroifqsb+U97FeyA9LuphAHQdyjHnrNUs014EdFgLTr9LITsKMfMLuldzlh1W"
    "yDukjfh6VwcdM+b2nr1D6L5XT+mQ8W0EVfZjhsA4Z4+nyhtBtmqDFjp3Pvr2jnf7GLSxbM+U+HJ5X26N2yKVGf2J"
    "4dD5yadp6mqZmxm94JBY4VC8ZyncD7t4W98oWCjPlFSQkXRlzY/crC+1OTPyXjV3IQ4ExZXzh4BZCbeITAmEIoTA"
    "4sEb8VehgbRZqmv1VyEbTiZtzNLZgm+vPbZs0NrCtj9ymaBBKFbNg+mRttp6eoKKMqyIA/kteoTmWUBa28dHSBw7"
    "AgMBAAECgf00E5AvqFEx/iqE0noPM3q6Fc5+zuLEEpricUwUDweNPZ3OqObthbtwlDBWrHOlLYexBIBPBCpnF2lr"
    "8aLoXVOJrrOv199NSBtg2Af1D8wvgj1Qc/Yj5xQmWNCu7gtibt1hwJ2M3aYmwXsBo++Hsn8yKLE+D78XhuxaOwk9"
    "NZzAGLEUJYDBIXIJN5iXNmhZTGT3MbCpUGmqGw4UUbljHKY8eUfT22QVItMWL/OT2FKZOIGqtVPZvPNWurwkP1ai"
    "7Yv8ciVhEG/bIfVvN3p77bA9yFKVttjDsrdRMFH9OiI6t61NOlC3ruPT+YRP1xOlVbv1wdSSG66ECodUjF4RAn8O"
    "rFF1nn1Eb1T9VYhIwpHS3RjzPkGWVWUSyb3nP4Kyq9U5A34qHmwBdE1YY/oEpxZFkBwnNwsfcd+kc5mCOvMM+z66"
    "mQtvEAY9Gk4E7bbQHaIXhHmojOATceO6wWjYSvG9eTuxLpWr54oMNY7D8fsz+zqpzTxUNpttB7/Utt7jAn8NPsBs"
    "NgjSVaX4O65Yg4X6dqLgN5SiVjj6k3PnD0yFhHWJ9yWJXd5l0GgvfOVL2h9isytLZHUdfPPHxlFvYcZqctrfrSQy"
    "jAoXFUvGK9CNVxR8EaK6cVvYIdNcVnaDRc/P6ZdyHUqnyYT01OOLTyWQt0APSodqnIFVjF++bzTJAn8HffcN/oHp"
    "yorz25N9y1NX/qq5sMUedLXqFPaRN/2NK23w8Zae/O+bAn5nroy/iW020bF+WH2mbaeKubfdJipqK3NJJdIPwHff"
    "BSpnG9WniCn2ph7UcDIN264y8oSNRB8Q5vEStD2aC9ySBVrDNDBWx2WZxACU41kTH8zUWRePAn8GvJT4NN91w5Q/"
    "1nMNmA+r3W1oJzzU+I/QevDnY7Oi8UUrH+YaoQC9vitPg/HIC7AM7l4l4XljvyrqwCapRQy7FaHXRGP1xZ5YMT+y"
    "EpTnXpQPqpSeyYtSOZocC+oJSJezAvdBVj6jam7Sa/kz4NSVb28Il/qaMfHiRhxoan1pAn8DxupwGNgmJ4VPkVXW"
    "NJeGzUP88M5J5eDaMY8bD2pMPLF+nZgCuP8KbiB1D5TZL3CeGlNMH97GNZakdEyRgeFpgDC5mAIb8FOi/PCUa/HP"
    "8UWr4v9io56cEQ36vDGj2w3hh37B9BQWlApQzbnk//0oNtNUmlnZtjeup9jW2MZ8",
    "MIIEcpZXLRYS/aFsby9Gqoi/VVNrr6sSxpztLeUs4DChYHJC+gIyd9AyDiaed1bcHCANQGgOpWnKCSDAnCGH2vD+"
    "oKDKfN1znfyUJSzy/wYGnkDoPSUhKIdVpMEYukUoqpj5fvWKw41phkuxTrXEKcQYt3RLA32iW/IJ57PsXGHpo4r9"
    "b10AXfp7C2ioIfLNAmTguBVh6H6i6pbCt7pCUxqKY0FT94JOMKuvWCEBamZ1vbVyLwDt8phlAcYucgvqLyzEuvcr"
    "sgB2m3Z2xom/Tb5TdlonrJ4c+BiXx5bmRAXwWlKgW/8ttm9OZuCjsdIiih1yfpHupn64AFczqu5/USXP57je63ht"
    "AgMBAAECgf1iaY2eU++DsPnGSCK02kY8jYPtm9iBPEPPD+fd0RiV2w9kxKHLa3ZpAJSNMJqGOC011Hahgkjp02zl"
    "DE5Gb2gTqD27yuTO3lWRNkuxYNn/QpQxFuMQsGXmMpmDS7SBuVvjDDhlH3myrsbTeJCX7ZKqa9BFw7aPFne1uTuc"
    "WuynLLoeFzIj/1gZFF8zrP04puzntEArVLvn1+G/lWCF/oV4o0jvBpX1fHEkH4t9OfbQd4Pjs/ViK9v/+fvCegju"
    "pPJwXVbQqgrevKCJA8LD7/6TYTrsVVhmMcDU5vFLLiRD106Qk/rNB/T29dru3Sft3AOkihMPLWi1ZPEjgafNAn8N"
    "9IamQNcDQl5lx0Yau58A22ub3Ke0F0XjPNEyE0eIy9vT9BI4s3fGy7W1272CE9j5zP2/CJexN+w2LXt2UssnqEZh"
    "RaKgYJgsT0S4bjOfD9E9fxAz2HXiflckADZ4nYKDD06gw5vIYKLh7fjUb8qWx46AXTW4xYdg3yWI4W6PAn8MYS98"
    "9shXaOWjX9bv7EQEoy1wEa1hY2UmnQI8Uz85x+N0K8ia8/Dl09730gyCrI9ANZGvj+bYvm6lLnp92byfscF9JtUL"
    "kcetB4Ei4UTsW6QLuL4CmYA+nOxf9uLB0IKFf13lwZjER2dUsGAEoioPUyyGFtGjWBn7N7xYkGdDAn8GHDXEn4lF"
    "NQ8N80WfuNyyzF/+e4u2T6ZbC6rxCP3+SHw0/p3n07SzB0jFmrQMO1J6daX4ufNpNfon8pwnP7MR5x0BxDKjlAet"
    "Bvwo4J+bmppcGcFnYfSjufu/mJRBFX4qkk40F9Gi16UZ1U9o/JWwlSmwzJ8UCvDummXd3A7DAn8IMSejogrhDOEp"
    "Q3qQOeCo0PJ4frolAAknjC62jMACFGxHq9GL+HEpJRMfGzh8IISLEOffLXKtaxb858zXCwbvBknr7457oXRo49Zo"
    "pnldjyb3OsFCJyHeTSl+N3nGl5xHiwkvyPS2rimKuUxQxJ7glUGZWfBQDzTiMPfKA4TRAn8F6WX67noHdveZjv4U"
    "9HIyKwUtrLLmI4msGdM1ZxH9sImAlA0z1gWlUzpHwbPB02hugOSJ400LEUk8j7rKEril0JTEzutg6M1c1ZQMxlGw"
    "/983+tdcjqGP0JbvU6d8fwZt4/dwUGu5L7ve4behNY58KM1eWR/QlEwrrB2hEYsL",
};

}  // namespace

// The counter is the only state that calls share: the table is constant, and the decoded bytes and
// both keys are locals of the call. Pairs are distinct only within a run of eight table calls;
// after that the same key material comes round again in newly built key objects. A test that needs
// more than eight different keys at once therefore cannot take them all from here. On the table
// path there is no branch that returns an empty optional.
std::optional<sec::RsaKeyPair> PrebuiltKeyPairs::next(int bits) {
  // Only an exact match is served from the table; a smaller or larger request is not rounded to
  // kBits. This is also the only place where the size is looked at: nothing below compares the
  // decoded key with the bits asked for. Every table entry therefore has to be a key of kBits
  // bits, and a change of kBits needs a new table with it, or callers would receive keys of
  // another size than they requested. Returning before the counter is touched keeps generated
  // pairs from using up a turn in the table.
  if (bits != kBits) return sec::RsaKey::generatePair(bits);
  // One count for the whole process, started at zero and not reset between tests, not even when
  // the fixture removes the key source. Which entry a test receives thus depends on how many table
  // calls ran before it, so a test that expects a particular key would pass or fail by the order
  // and selection of tests. It is atomic because two threads asking at the same moment must each
  // take a count of their own; with a plain integer both could read the same one and get the same
  // key.
  static std::atomic<std::size_t> handedOut{0};
  // The increment yields the count before adding one: the first call uses 0 % 8 = 0, the eighth 7
  // % 8 = 7, and the ninth 8 % 8 = 0, the first key again. Dividing by size() keeps the index in
  // range if the table grows, but the array's declared length must grow with it: too many entries
  // do not compile, and too few leave empty views at the end that would be handed out in their
  // turn. Within an entry the adjacent literals join into one string; a comma starts the next
  // entry.
  const auto der = platform::Base64::decode(kPrivateKeys[handedOut++ % kPrivateKeys.size()]);
  // Both this dereference and the one on the next line rely on the table: each entry must be valid
  // Base64 and hold a private key in the PKCS #1 form that is read here. An entry that is added or
  // replaced has to meet both conditions, as there is no fallback to a generated pair at this
  // point. The key class argument has the bytes read as a private key; the public half has a
  // different, shorter structure.
  auto privateKey = sec::RsaKey::fromExternalRepresentation(*der, sec::KeyClass::privateKey);
  // The public half is derived, not stored beside the private one, so the two cannot fall out of
  // step when an entry is replaced. That is possible because a PKCS #1 private key also contains
  // the modulus and the public exponent. It has to be taken while privateKey still holds the key,
  // before the move in the return statement empties it.
  auto publicKey = privateKey->publicKey();
  // The values are given by position, public half first and private half second, as the pair lists
  // them. Both are moved, so the caller becomes the holder of this call's key objects and nothing
  // here keeps hold of them; a later call that lands on the same entry decodes it anew.
  return sec::RsaKeyPair{std::move(publicKey), std::move(privateKey)};
}

}  // namespace testsupport
