object Form: TTestForm
  Color = 16711680
  Caption = 'Test form'
  OnClick = NodeClick
  object Data: TComponent
    Tag = 7
  end
  object Panel1: TNode
    Theme = thGreen
    Color = 65280
    Ratio = 0.25
    Lines.Strings = (
      'first'
      'second line')
    Columns = <
      item
      end
      item
        Width = 10
      end>
    object Button1: TNode
      Color = -16777201
      Caption = 'It''s'#13#10'OK é'
      Buddy = Panel1
      OnClick = NodeClick
      Extra = 42
      Blob = {
        0011AB}
    end
  end
end
