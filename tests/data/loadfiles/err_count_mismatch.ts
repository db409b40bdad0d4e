[Version] 2.0
# MHz S RI R 50
[Number of Ports] 1
[Number of Frequencies] 3
[Network Data]
7 0.2 0
14 0 0
[End]
